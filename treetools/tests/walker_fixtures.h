#pragma once
// What the walkers' end-to-end tests share: reading their output, and trees
// that plain helpers cannot make or remove (deeper than the path limit, with
// a file system mounted inside, with an immutable file).

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace treetools::testing {

// The digits that follow `label` in `output` ("" when absent).
inline std::string NumberAfter(const std::string& output, const std::string& label) {
  size_t at = output.find(label);
  if (at == std::string::npos) return "";
  at += label.size();
  size_t end = at;
  while (end < output.size() && output[end] >= '0' && output[end] <= '9') ++end;
  return output.substr(at, end - at);
}

// The output with the seconds of the summary replaced by "S".
inline std::string WithoutSeconds(std::string output) {
  const std::string label = " directories in ";
  size_t at = output.find(label);
  if (at == std::string::npos) return output;
  at += label.size();
  return output.substr(0, at) + "S" + output.substr(at + NumberAfter(output.substr(at), "").size());
}

// The lines of a text, each without its line end.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Directory names from outside whose bytes must never reach the terminal
// raw (ESC, BEL, CR, C1 controls raw and in UTF-8, Latin-1), and names in
// UTF-8: each with the text that a UTF-8 locale shows for it.
struct ShownName {
  std::string on_disk;
  std::string shown;
};
inline const std::vector<ShownName>& NamesFromOutside() {
  static const std::vector<ShownName> names = {
      // on disk                         shown
      {"esc\x1b[2J\x1b]0;t\x07",            "esc←[2J←]0;t•"},
      {"cr\rbs\b",                         "cr♪bs◘"},
      {"c1\x9b" "31m",                     "c1¢31m"},
      {"c1\xc2\x9b" "31m",                 "c1┬¢31m"},
      {"caf\xe9",                          "cafΘ"},
      {"caf\xc3\xa9",                      "café"},
      {"\xc5\x82\xc3\xb3" "d\xc5\xba",      "łódź"},
      {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "Привет"},
  };
  return names;
}

// The first byte of `output` that a terminal would take as a control (any
// byte below 20h but LF, 7Fh, a C1 control as UTF-8); -1 when none.
inline int FirstControlByte(const std::string& output) {
  for (size_t i = 0; i < output.size(); ++i) {
    const auto b = static_cast<unsigned char>(output[i]);
    const bool c1 = i > 0 && static_cast<unsigned char>(output[i - 1]) == 0xC2 && b >= 0x80 && b <= 0x9F;
    if ((b < 0x20 && b != '\n') || b == 0x7F || c1) return b;
  }
  return -1;
}

// Whether the programs run under AddressSanitizer or ThreadSanitizer, which
// reserve more address space than a limit on it (ulimit -v) leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// Shell lines that run `command` where a thread or memory cannot be had:
// a limit on processes, and (outside sanitizer builds) on the address space.
// LeakSanitizer's check at the end needs a thread of its own: not there.
inline std::vector<std::string> UnderScarceResources(const std::string& command) {
  const std::string no_leak_check = kSanitized ? "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " : "";
  std::vector<std::string> lines = {no_leak_check + "exec /usr/bin/prlimit --nproc=1 " + command};
  if (!kSanitized) {
    for (const char* limit : {"40000", "120000"}) lines.push_back("ulimit -v " + std::string(limit) + "; exec " + command);
  }
  return lines;
}

// The walkers' worker threads: "0" for none, or a few whatever the machine's load.
inline support::RunOptions WithWorkers(const std::string& count, support::RunAs who = support::RunAs::Caller) {
  support::RunOptions options;
  options.who = who;
  options.environment = {{"VANTOREL_WALK_WORKERS", count}};
  return options;
}
inline support::RunOptions Walkers() { return WithWorkers("4"); }

// Directories inside each other below `parent`, one for each name, made
// through handles, so that the depth is not limited by the path's length.
// Returns the deepest one's path, "" when they could not be made.
inline std::string MakeChain(const std::string& parent, const std::vector<std::string>& names) {
  std::string path = parent;
  int at = open(parent.c_str(), O_RDONLY | O_DIRECTORY);
  for (size_t level = 0; at >= 0 && level < names.size(); ++level) {
    const char* name = names[level].c_str();
    int next = mkdirat(at, name, 0755) == 0 ? openat(at, name, O_RDONLY | O_DIRECTORY) : -1;
    close(at);
    at = next;
    path += "/" + names[level];
  }
  if (at < 0) return "";
  close(at);
  return path;
}

// Removes what a failed test may have left of a tree too deep for the
// plain helpers.
inline void RemoveDeepTree(const std::string& path) {
  (void)!std::system(("rm -rf '" + path + "' 2>/dev/null").c_str());
}

// A small tmpfs mounted on a directory for the scope; ok() is false where
// mounting is not allowed.
class ScopedMount {
 public:
  explicit ScopedMount(std::string at) : at_(std::move(at)) {
    ok_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~ScopedMount() {
    if (ok_) umount2(at_.c_str(), MNT_DETACH);
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string at_;
  bool ok_ = false;
};

// The immutable flag (chattr +i) on a file for the scope; ok() is false
// where the file system or the caller cannot set it.
class ScopedImmutable {
 public:
  explicit ScopedImmutable(std::string path) : path_(std::move(path)) { ok_ = Set(true); }
  ~ScopedImmutable() {
    if (ok_) Set(false);
  }
  ScopedImmutable(const ScopedImmutable&) = delete;
  ScopedImmutable& operator=(const ScopedImmutable&) = delete;
  bool ok() const { return ok_; }

 private:
  bool Set(bool on) const {
    int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }

  std::string path_;
  bool ok_ = false;
};

}  // namespace treetools::testing
