#pragma once
// Runs the real v-cfg in a scratch directory and builds configuration files
// for it: the stdout bytes, stderr, exit code and files left behind are what
// the tests compare.

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cfgtool/config_container.h"
#include "cfgtool/config_record.h"

extern char** environ;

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

// v-cfg copied to a fresh folder that every user may enter, so that it runs
// as another user from a checkout in a folder that only its owner enters.
inline const std::string& ReachableVcfg() {
  static const std::string path = [] {
    char pattern[] = "/tmp/vantorel-vcfg-bin-XXXXXX";
    if (!::mkdtemp(pattern)) return std::string();
    ::chmod(pattern, 0755);
    const std::string copy = std::string(pattern) + "/v-cfg";
    fs::copy_file(std::string(VANTOREL_BIN_DIR) + "/v-cfg", copy);
    ::chmod(copy.c_str(), 0755);
    static const std::string folder = pattern;
    std::atexit([] { fs::remove_all(folder); });
    return copy;
  }();
  return path;
}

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
    fs::remove(dir_.string() + ".err");
  }

  // Runs v-cfg with `args` in the scratch directory; stdout goes to
  // `stdout_path` when given (e.g. /dev/full). A file size limit makes
  // writes beyond it fail (EFBIG), as on a full disk.
  // `as_user` runs it as that user (and the group nogroup); only root can.
  RunResult Run(const std::vector<std::string>& args, const std::string& locale = "C",
                const std::string& stdout_path = "", rlim_t file_size_limit = RLIM_INFINITY,
                std::optional<uid_t> as_user = std::nullopt) {
    const std::string bin = as_user ? ReachableVcfg() : std::string(VANTOREL_BIN_DIR) + "/v-cfg";
    const std::string out_path = stdout_path.empty() ? dir_.string() + ".out" : stdout_path;
    const std::string err_path = dir_.string() + ".err";
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
      std::string_view entry = *e;
      if (entry.starts_with("LC_ALL=") || entry.starts_with("LANG=") || entry.starts_with("NO_COLOR=")) continue;
      env_strings.emplace_back(entry);
    }
    env_strings.push_back("LC_ALL=" + locale);
    std::vector<char*> envp, argv;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {bin};
    words.insert(words.end(), args.begin(), args.end());
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    RunResult result;
    const pid_t pid = ::fork();
    if (pid < 0) return result;
    if (pid == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || ::chdir(dir_.c_str()) != 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      if (file_size_limit != RLIM_INFINITY) {
        const struct rlimit limit = {file_size_limit, file_size_limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
      }
      if (as_user && (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(*as_user) != 0)) ::_exit(125);
      ::execve(bin.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stdout_path.empty()) result.out = Slurp(out_path);
    result.err = Slurp(err_path);
    return result;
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
