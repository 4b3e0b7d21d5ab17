/*
 * Makes a fresh directory under /tmp with mkdtemp and keeps its path in root_, from which the
 * helpers build the path of each entry they create or look up. Creation reports no failure, so
 * Exists is how a test finds out. The destructor passes root_ to Remove, which walks the tree
 * twice.
 */
#pragma once
// A scratch directory tree for tests, removed with everything in it at the
// end of the test. Paths given to the helpers are relative to the root.

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform::testing {

class TempTree {
 public:
  TempTree() {
    char pattern[] = "/tmp/vantorel-tree-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  // A copy would share root_, and the first destructor to run would delete the tree under the
  // other.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ~TempTree() { Remove(root_); }

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // The root as a DOS full path: "C:\tmp\vantorel-tree-abc123".
  std::string DosRoot() const {
    std::string dos = "C:" + root_;
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }

  void Dir(const std::string& relative, mode_t mode = 0755) const {
    mkdir(Path(relative).c_str(), mode);
    chmod(Path(relative).c_str(), mode);  // whatever the umask
  }
  void File(const std::string& relative, size_t size, mode_t mode = 0644) const {
    int fd = open(Path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    // Extends the file without writing data, so it reads as zeros.
    if (size > 0) (void)!ftruncate(fd, static_cast<off_t>(size));
    close(fd);
    // The umask trims the mode given to open, and an existing file keeps its old one.
    chmod(Path(relative).c_str(), mode);
  }
  void Link(const std::string& relative, const std::string& target) const {
    (void)!symlink(target.c_str(), Path(relative).c_str());
  }
  void Fifo(const std::string& relative) const { mkfifo(Path(relative).c_str(), 0644); }

  bool Exists(const std::string& relative) const {
    struct stat st;
    // lstat looks at the link itself, so a dangling link counts as existing.
    return lstat(Path(relative).c_str(), &st) == 0;
  }
  bool RootExists() const {
    struct stat st;
    return lstat(root_.c_str(), &st) == 0;
  }

  static void Remove(const std::string& path) {
    // Opens up directories made with a mode such as 0, which an ordinary user could not list or
    // empty.
    nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int type, FTW*) {
          if (type == FTW_D || type == FTW_DNR) chmod(p, 0755);
          return 0;
        },
        16, FTW_PHYS);
    // FTW_DEPTH visits contents before their directory, as rmdir needs; FTW_PHYS leaves link
    // targets alone.
    nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int type, FTW*) {
          return type == FTW_DP ? rmdir(p) : unlink(p);
        },
        16, FTW_DEPTH | FTW_PHYS);
  }

 private:
  std::string root_;
};

}  // namespace platform::testing
