#pragma once
// Writing the whole of a buffer to a descriptor: the one loop behind the
// files, the replacement files, the console and the full-screen picture.
// Each caller decides what a failure means; the loop only says which one.

#include <cstdint>
#include <string_view>

namespace platform {

struct WriteOutcome {
  int err = 0;                // errno of the write that failed; 0 when none did
  bool took_nothing = false;  // a write returned 0: nothing more would go
  bool Complete() const { return err == 0 && !took_nothing; }
};

// Writes all of `bytes` to `fd`, again when a signal cuts in (EINTR) and on
// from where a partial write stopped. It stops at the first write that fails,
// EAGAIN of a non-blocking descriptor too, or that takes nothing. It calls
// nothing but write(2), so a signal handler may use it.
WriteOutcome WriteAll(int fd, std::string_view bytes);

// The DOS error of a file write: the errno's number, with the system's reason
// noted for the report (io_failure.h); kDiskFull for a write that took
// nothing, noted as "the disk is full" when `note_disk_full`.
uint16_t DosErrorOfWrite(const WriteOutcome& outcome, bool note_disk_full);

}  // namespace platform
