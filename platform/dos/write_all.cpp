/*
 * Pushes a byte range through write(2) until it is used up or a write stops it, then turns that
 * outcome into a DOS error number.
 */
#include "platform/dos/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_errors.h"
#include "platform/dos/io_failure.h"

namespace platform {

WriteOutcome WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return WriteOutcome{.err = errno};
    }
    // Trying again could loop forever, as the range would not shrink.
    if (n == 0) return WriteOutcome{.took_nothing = true};
    // If 3 of 10 bytes went out, the next pass offers the other 7.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return WriteOutcome{};
}

uint16_t DosErrorOfWrite(const WriteOutcome& outcome, bool note_disk_full) {
  if (outcome.err != 0) return DosErrorNoted(outcome.err);
  if (outcome.took_nothing) {
    if (note_disk_full) NoteFailure("the disk is full");
    return dos_error::kDiskFull;
  }
  return dos_error::kNone;
}

}  // namespace platform
