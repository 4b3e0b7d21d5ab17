#pragma once
// A scratch folder that is the current directory during a test, for the
// tests of the file services that name files as a user types them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::testing {

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vantorel-dos-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(root_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    std::filesystem::create_directories(folder.empty() ? std::filesystem::path(".") : folder);
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root_, old_;
};

}  // namespace platform::testing
