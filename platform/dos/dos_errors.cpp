/*
 * Turns errno values into DOS error numbers, and DOS error numbers into short English texts, each
 * by a linear scan of a constant table. Several errno values share one DOS number, so the first
 * step loses detail and cannot be reversed. A value that no row holds gets a fallback, so both
 * lookups give a usable result for whatever number comes in.
 */
#include "platform/dos/dos_errors.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace platform {

namespace {

struct ErrnoMapping {
  int err;
  uint16_t dos_error;
};

// errno          DOS error
constexpr ErrnoMapping kErrnoMap[] = {
    {ENOENT, dos_error::kFileNotFound},
    {ENOTDIR, dos_error::kPathNotFound},
    {ENAMETOOLONG, dos_error::kPathNotFound},
    {ELOOP, dos_error::kPathNotFound},
    {EMFILE, dos_error::kTooManyOpenFiles},
    {ENFILE, dos_error::kTooManyOpenFiles},
    {EACCES, dos_error::kAccessDenied},
    {EPERM, dos_error::kAccessDenied},
    {EISDIR, dos_error::kAccessDenied},
    {ENOTEMPTY, dos_error::kAccessDenied},
    {EBADF, dos_error::kInvalidHandle},
    {ENOMEM, dos_error::kInsufficientMemory},
    {EROFS, dos_error::kWriteProtected},
    {EBUSY, dos_error::kSharingViolation},
    {ETXTBSY, dos_error::kSharingViolation},
    {ENOSPC, dos_error::kDiskFull},
    {EDQUOT, dos_error::kDiskFull},
    {EFBIG, dos_error::kDiskFull},
    {EEXIST, dos_error::kFileExists},
};

struct ErrorText {
  uint16_t dos_error;
  std::string_view text;
};

// DOS error                       text
constexpr ErrorText kErrorTexts[] = {
    {dos_error::kNone, "No error"},
    {dos_error::kFileNotFound, "File not found"},
    {dos_error::kPathNotFound, "Path not found"},
    {dos_error::kTooManyOpenFiles, "Too many open files"},
    {dos_error::kAccessDenied, "Access denied"},
    {dos_error::kInvalidHandle, "Invalid handle"},
    {dos_error::kInsufficientMemory, "Insufficient memory"},
    {dos_error::kInvalidDrive, "Invalid drive"},
    {dos_error::kNoMoreFiles, "No more files"},
    {dos_error::kWriteProtected, "Disk write-protected"},
    {dos_error::kGeneralFailure, "General failure"},
    {dos_error::kSharingViolation, "Sharing violation"},
    {dos_error::kDiskFull, "Disk full"},
    {dos_error::kFileExists, "File exists"},
};

}  // namespace

// Zero is answered before the scan because the table has no row for it and it would otherwise come
// out as a general failure. EIO, for example, has no row and gives 31.
uint16_t DosErrorFromErrno(int err) {
  if (err == 0) return dos_error::kNone;
  for (const auto& m : kErrnoMap) {
    if (m.err == err) return m.dos_error;
  }
  return dos_error::kGeneralFailure;
}

// The view points at a string literal, so it stays valid for the whole run. 39 gives "Disk full";
// 1 matches no row and gives the fallback.
std::string_view DosErrorText(uint16_t error) {
  for (const auto& t : kErrorTexts) {
    if (t.dos_error == error) return t.text;
  }
  return "Unknown error";
}

}  // namespace platform
