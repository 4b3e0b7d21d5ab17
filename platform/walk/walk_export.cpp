/*
 * Collects bytes in a buffer and passes them to the output in pieces. The caller opens, writes any
 * number of times, then calls Finish, since the last bytes stay buffered until then.
 */
#include "platform/walk/walk_export.h"

#include <ctime>

#include "platform/dos/dos_errors.h"
#include "platform/dos/standard_streams.h"

namespace platform {

std::optional<WalkExport> WalkExport::Open(std::string_view name, uint16_t* error) {
  if (OutputKindOf(name) == OutputKind::StandardOutput) ReserveStandardOutputForData();
  std::optional<OutputFile> out = OutputFile::Open(name, {}, error);
  if (!out) return std::nullopt;
  WalkExport walk_export;
  walk_export.out_ = std::move(*out);
  return walk_export;
}

void WalkExport::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kPiece) WriteOut();
}

void WalkExport::WriteOut() {
  if (error_ == dos_error::kNone && !pending_.empty()) error_ = out_.Write(pending_);
  // Cleared after a failure too, so bytes that follow an error are dropped instead of piling up.
  pending_.clear();
}

uint16_t WalkExport::Finish() {
  WriteOut();
  const uint16_t committed = out_.Commit();
  if (error_ == dos_error::kNone) error_ = committed;
  return error_;
}

int64_t WalkExport::UnixTime() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace platform
