#pragma once
// errno to DOS error numbers for the directory services. The walkers look
// at only two outcomes (no more entries, anything else); the mapping keeps
// the common cases apart for messages and tests.

#include <cerrno>
#include <cstdint>

#include "platform/dos_files.h"

namespace platform {

inline uint16_t DosErrorOf(int err, uint16_t fallback) {
  switch (err) {
    case 0: return dos_error::kNone;
    case ENOENT: return dos_error::kPathNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return dos_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY: return dos_error::kAccessDenied;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case ENOMEM: return dos_error::kInsufficientMemory;
    case EROFS: return dos_error::kWriteProtected;
    default: return fallback;
  }
}

}  // namespace platform
