#pragma once
// The real v-code executable run in a scratch directory (through
// tests/support's program_run.h), and what it wrote read back.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace uucode::testing_support {

inline std::string VCodePath() { return support::Utility("v-code"); }

// Runs v-code with `args` in `dir`; output in UTF-8, never coloured.
inline support::RunResult RunVCode(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  support::RunOptions options;
  options.locale = "C.UTF-8";
  return support::RunProgram(VCodePath(), args, "", dir.string(), options);
}

// The same with `input` on standard input, standard error apart.
inline support::RunResult RunVCodeWithInput(const std::filesystem::path& dir, const std::vector<std::string>& args,
                                            const std::string& input) {
  support::RunOptions options;
  options.locale = "C.UTF-8";
  return support::RunProgram(VCodePath(), args, input, dir.string(), options);
}

// Runs v-code with `args` in `dir` on a pseudo-terminal of 80x25 that passes
// its bytes through unchanged (no output processing): standard output as a
// terminal gets it, in UTF-8, never coloured; standard error apart.
inline support::RunResult RunVCodeOnTerminal(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  support::RunOptions options;
  options.locale = "C.UTF-8";
  options.raw_terminal = true;
  options.columns = 80;
  options.rows = 25;
  options.errors_apart = true;
  return support::RunOnTerminal(VCodePath(), args, "", dir.string(), options);
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// A fresh, empty directory per test, unique to this run (several builds'
// tests may run at once on one machine).
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string pattern = ::testing::TempDir() + "v_code_" + info->name() + "_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { if (!HasFailure()) std::filesystem::remove_all(dir_); }

  // Names in the directory, sorted, "/" after subdirectories.
  std::vector<std::string> Listing(const std::filesystem::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace uucode::testing_support
