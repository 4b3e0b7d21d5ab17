#pragma once
// DOS error numbers: what the file services return, and what the utilities
// print or exit with. They map from errno; each has a one-line text.

#include <cstdint>
#include <string_view>

namespace platform {

namespace dos_error {
constexpr uint16_t kNone = 0;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInsufficientMemory = 8;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kWriteProtected = 19;
constexpr uint16_t kGeneralFailure = 31;
constexpr uint16_t kSharingViolation = 32;
constexpr uint16_t kDiskFull = 39;  // also reported for a short write
constexpr uint16_t kFileExists = 80;
}  // namespace dos_error

// DOS error number for an errno value.
uint16_t DosErrorFromErrno(int err);
// One-line English text for a DOS error number ("File not found").
std::string_view DosErrorText(uint16_t error);

}  // namespace platform
