#include "uucode/stream_seam.h"

#include <unistd.h>

#include <cerrno>

#include "platform/dos/io_failure.h"

namespace uucode {

platform::DosFile StandardInputStream() { return platform::DosFile::Adopt(STDIN_FILENO); }

// The data keep standard output's file under a descriptor of their own;
// descriptor 1 then leads where standard error does, which is where the
// console writes and what it asks whether it is a terminal.
platform::DosFile StandardOutputForData() {
  const int data = ::dup(STDOUT_FILENO);
  if (data < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    platform::IoFailure("-", platform::DosErrorNoted(errno));
  }
  return platform::DosFile::Adopt(data);
}

}  // namespace uucode
