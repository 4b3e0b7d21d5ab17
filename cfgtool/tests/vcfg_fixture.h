#pragma once
// Runs the real v-cfg in a scratch directory (through tests/support's
// program_run.h) and builds configuration files for it: the stdout bytes,
// stderr, exit code and files left behind are what the tests compare.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cfgtool/config_container.h"
#include "cfgtool/config_record.h"
#include "tests/support/program_run.h"

namespace cfgtool::testing {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;
  std::string out, err;
};

inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A sealed record: fingerprint "QFM", the version text, and settings filled
// with a pattern so that a changed byte shows.
inline ConfigRecord MakeRecord(std::string_view version_text = "1.5") {
  ConfigRecord record;
  for (size_t i = kSettingsOffset; i < kConfigRecordSize; ++i) record.bytes[i] = static_cast<uint8_t>(i * 7);
  record.bytes[kFingerprintOffset] = 3;
  for (size_t i = 0; i < 3; ++i) record.bytes[kFingerprintOffset + 1 + i] = static_cast<uint8_t>(kFingerprint[i]);
  record.bytes[kVersionTextOffset] = static_cast<uint8_t>(version_text.size());
  for (size_t i = 0; i < version_text.size(); ++i) {
    record.bytes[kVersionTextOffset + 1 + i] = static_cast<uint8_t>(version_text[i]);
  }
  SealConfig(record);
  return record;
}

inline std::string Bytes(const ConfigRecord& record) {
  return std::string(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
}

// The user that tests run v-cfg as, to see what another user may do.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

class VcfgRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vantorel-vcfg-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
    fs::remove(dir_.string() + ".out");
  }

  // Runs v-cfg with `args` in the scratch directory, standard input from
  // /dev/null; stdout goes to `stdout_path` when given (e.g. /dev/full),
  // else to a file beside the scratch directory. A file size limit makes
  // writes beyond it fail (EFBIG), as on a full disk.
  // `who` runs it as user nobody (and the group nogroup); only root can.
  RunResult Run(const std::vector<std::string>& args, const std::string& locale = "C",
                const std::string& stdout_path = "", rlim_t file_size_limit = RLIM_INFINITY,
                support::RunAs who = support::RunAs::Caller) {
    support::RunOptions options;
    options.locale = locale;
    options.colour = true;  // off a terminal there is none to show anyway
    options.input_file = "/dev/null";
    options.output_file = stdout_path.empty() ? dir_.string() + ".out" : stdout_path;
    options.file_size_limit = file_size_limit;
    options.who = who;
    const support::RunResult run = support::RunProgram(support::Utility("v-cfg"), args, "", dir_.string(), options);
    EXPECT_EQ(run.not_run, "");
    return {run.exit_code, run.output, run.errors};
  }

  fs::path Path(const std::string& name) const { return dir_ / name; }
  // The names in the scratch directory, sorted: what the run left behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void PutRecord(const std::string& name, const ConfigRecord& record) { Put(Path(name), Bytes(record)); }

  fs::path dir_;
};

}  // namespace cfgtool::testing
