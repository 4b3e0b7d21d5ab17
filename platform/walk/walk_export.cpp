#include "platform/walk/walk_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/dos_errors.h"
#include "platform/dos/write_all.h"

namespace platform {

std::optional<WalkExport> WalkExport::Open(std::string_view name, uint16_t* error) {
  WalkExport out;
  if (name == "-") {
    // The data keep standard output; descriptor 1 becomes standard error's
    // for everything else the program writes.
    out.stream_fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (out.stream_fd_ < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
      *error = DosErrorFromErrno(errno);
      return std::nullopt;
    }
    return out;
  }
  out.file_ = ReplacementFile::Create(name, {}, error);
  if (!out.file_) return std::nullopt;
  return out;
}

void WalkExport::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kPiece) WriteOut();
}

void WalkExport::WriteOut() {
  if (error_ == dos_error::kNone && !pending_.empty()) {
    if (file_) {
      error_ = file_->Write(pending_);
    } else {
      const WriteOutcome outcome = WriteAll(stream_fd_, pending_);
      if (!outcome.Complete()) error_ = DosErrorOfWrite(outcome, true);
    }
  }
  pending_.clear();
}

uint16_t WalkExport::Finish() {
  WriteOut();
  if (file_) {
    const uint16_t committed = file_->Commit();
    if (error_ == dos_error::kNone) error_ = committed;
  } else if (stream_fd_ >= 0) {
    close(stream_fd_);
    stream_fd_ = -1;
  }
  return error_;
}

int64_t WalkExport::UnixTime() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace platform
