#pragma once
// A folder on a file system of a given kind, mounted for one test: tmpfs,
// ext4 on a loop-mounted image, or bindfs (FUSE, which has no O_TMPFILE)
// over a folder. Everything is mounted in a mount namespace of the test
// process's own, so nothing stays mounted for the machine, whatever becomes
// of the test; the programs a test starts share that namespace.
//
//   support::MountedFolder ext4(support::MountedFolder::Kind::Ext4);
//   if (!ext4.NotMounted().empty()) GTEST_SKIP() << ext4.NotMounted();
//
// Mounting needs root, and for FUSE /dev/fuse and bindfs; NotMounted()
// says what was missing.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace support {

class MountedFolder {
 public:
  enum class Kind { Tmpfs, Ext4, Fuse };

  // `fuse_options`: more bindfs options ("--xattr-ro").
  explicit MountedFolder(Kind kind, std::vector<std::string> fuse_options = {}) {
    if (geteuid() != 0) {
      why_ = "mounting a file system needs root";
      return;
    }
    if (!OwnNamespace(&why_)) return;
    char pattern[] = "/tmp/vantorel-mount-XXXXXX";
    if (!mkdtemp(pattern)) {
      why_ = std::string("cannot make a folder in /tmp: ") + std::strerror(errno);
      return;
    }
    scratch_ = pattern;
    path_ = scratch_ + "/mnt";
    mkdir(path_.c_str(), 0755);
    switch (kind) {
      case Kind::Tmpfs:
        if (mount("tmpfs", path_.c_str(), "tmpfs", 0, "mode=0755") != 0) {
          why_ = std::string("cannot mount tmpfs: ") + std::strerror(errno);
        }
        break;
      case Kind::Ext4: {
        const std::string image = scratch_ + "/ext4.img";
        RunResult made = RunProgram("/usr/bin/truncate", {"-s", "32M", image}, "", "");
        if (made.exit_code == 0) made = RunProgram("/usr/sbin/mkfs.ext4", {"-q", "-F", image}, "", "");
        if (made.exit_code == 0) made = RunProgram("/usr/bin/mount", {"-o", "loop", image, path_}, "", "");
        if (made.exit_code != 0) why_ = "cannot mount an ext4 image: " + made.not_run + made.errors;
        break;
      }
      case Kind::Fuse: {
        if (access("/dev/fuse", R_OK | W_OK) != 0 || access("/usr/bin/bindfs", X_OK) != 0) {
          why_ = "a FUSE mount needs /dev/fuse and bindfs";
          break;
        }
        const std::string source = scratch_ + "/source";
        mkdir(source.c_str(), 0755);
        std::vector<std::string> args = std::move(fuse_options);
        args.push_back(source);
        args.push_back(path_);
        const RunResult made = RunProgram("/usr/bin/bindfs", args, "", "");
        if (made.exit_code != 0) why_ = "cannot mount bindfs: " + made.not_run + made.errors;
        break;
      }
    }
    mounted_ = why_.empty();
  }

  ~MountedFolder() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    if (scratch_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }
  MountedFolder(const MountedFolder&) = delete;
  MountedFolder& operator=(const MountedFolder&) = delete;

  // Why the folder is not mounted; "" when it is.
  const std::string& NotMounted() const { return why_; }
  const std::string& Path() const { return path_; }
  std::string Path(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  // Once per process: a mount namespace of its own, mounts not passed on.
  static bool OwnNamespace(std::string* why) {
    static std::string failure = [] {
      if (unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace of its own: ") + std::strerror(errno);
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
      }
      return std::string();
    }();
    *why = failure;
    return failure.empty();
  }

  std::string scratch_, path_, why_;
  bool mounted_ = false;
};

}  // namespace support
