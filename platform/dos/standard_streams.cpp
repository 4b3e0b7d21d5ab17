#include "platform/dos/standard_streams.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/io_failure.h"

namespace platform {

namespace {

// Longest chain of links followed, as the kernel allows.
constexpr int kMaxLinks = 40;

int standard_output_fd = STDOUT_FILENO;

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The folder of this process's descriptors: /proc/PID/fd, or the fd
// folder of one of its threads (/proc/PID/task/TID/fd, /proc/thread-self/fd).
bool IsOwnDescriptorFolder(int folder_fd) {
  struct statfs fs;
  if (::fstatfs(folder_fd, &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return false;
  char target[256];
  const std::string link = "/proc/self/fd/" + std::to_string(folder_fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return false;
  const std::string_view path(target, static_cast<size_t>(length));
  const std::string own = "/proc/" + std::to_string(::getpid());
  if (path == own + "/fd") return true;
  const std::string tasks = own + "/task/";
  return path.starts_with(tasks) && path.ends_with("/fd") &&
         AllDigits(path.substr(tasks.size(), path.size() - tasks.size() - 3));
}

std::nullopt_t Refuse(uint16_t* error, std::string_view reason) {
  NoteFailure(reason);
  if (error) *error = dos_error::kInvalidHandle;
  return std::nullopt;
}

}  // namespace

bool IsStandardStreamName(std::string_view dos_path) { return dos_path == "-"; }

std::optional<StreamName> StreamNamed(std::string_view dos_path, NameRule rule, uint16_t* error) {
  if (error) *error = dos_error::kNone;
  uint16_t ignored = 0;
  std::optional<FilePlace> at = FilePlace::Of(dos_path, rule, &ignored);
  if (!at) return StreamName{};  // no folder: a file, reported as one
  for (int links = 0; links <= kMaxLinks; ++links) {
    if (AllDigits(at->Name()) && IsOwnDescriptorFolder(at->FolderFd())) {
      const int fd = std::stoi(at->Name());
      const int flags = ::fcntl(fd, F_GETFD);
      // Descriptors that the program was started with are never
      // close-on-exec; every one it opens itself is.
      if (flags < 0 || (fd > STDERR_FILENO && (flags & FD_CLOEXEC) != 0)) {
        return Refuse(error, "descriptor " + std::to_string(fd) + " is not open");
      }
      return StreamName{StreamName::Kind::Descriptor, fd == STDOUT_FILENO ? StandardOutputFd() : fd, FilePlace()};
    }
    struct stat entry;
    if (::fstatat(at->FolderFd(), at->Name().c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return StreamName{};
    if (S_ISCHR(entry.st_mode) || S_ISFIFO(entry.st_mode)) {
      return StreamName{StreamName::Kind::Device, -1, std::move(*at)};
    }
    if (!S_ISLNK(entry.st_mode)) return StreamName{};
    std::optional<FilePlace> next = at->LinkTarget(&ignored);
    if (!next) return StreamName{};  // a link not followed is a name of its own
    at = std::move(next);
  }
  return StreamName{};
}

void ReserveStandardOutputForData() {
  if (standard_output_fd != STDOUT_FILENO) return;
  const int data = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (data < 0) return;  // no standard output: nothing to keep clean
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::close(null);
    }
  }
  standard_output_fd = data;
}

int StandardOutputFd() { return standard_output_fd; }

}  // namespace platform
