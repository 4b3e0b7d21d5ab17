#pragma once
// Why a directory of a walk could not be read or an entry not removed, for
// messages: the host's error number (errno), or one of the walk's own
// reasons below.

#include <cstdint>
#include <string>

namespace platform {

namespace failure {
constexpr int kNone = 0;
constexpr int kMountPoint = -1;   // a file system is mounted there; left alone
constexpr int kReplaced = -2;     // another directory took its place during the walk
constexpr int kKeptEntries = -3;  // not empty: entries inside could not be removed
}  // namespace failure

// The reason in words: "Permission denied", "A file system is mounted there".
std::string FailureText(int reason);

namespace detail {

// The DOS error of a directory that could not be read or removed for
// `reason`. A directory that is not there is a path not found, as for a
// DOS search; a mount point is access denied.
uint16_t DirectoryError(int reason);

}  // namespace detail

}  // namespace platform
