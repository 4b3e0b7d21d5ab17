/*
 * Turns a failure reason into words or a DOS error; the walk's own reasons are negative, so they
 * cannot collide with errno numbers.
 */
#include "platform/walk/failure_reason.h"

#include <cstring>

#include "platform/dos/dos_files.h"

namespace platform {

std::string FailureText(int reason) {
  switch (reason) {
    case failure::kNone: return "Done";
    case failure::kMountPoint: return "A file system is mounted there";
    case failure::kReplaced: return "Replaced by another directory during the walk";
    case failure::kKeptEntries: return "Entries inside it could not be removed";
    default: break;
  }
  char buffer[256];
  // The GNU strerror_r returns the text, which need not be in buffer, so its result is used.
  return strerror_r(reason, buffer, sizeof buffer);
}

namespace detail {

uint16_t DirectoryError(int reason) {
  if (reason == failure::kMountPoint) return dos_error::kAccessDenied;
  if (reason < 0) return dos_error::kPathNotFound;
  uint16_t error = DosErrorFromErrno(reason);
  return error == dos_error::kFileNotFound ? dos_error::kPathNotFound : error;
}

}  // namespace detail

}  // namespace platform
