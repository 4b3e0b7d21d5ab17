#pragma once
// The one way the utilities write a file: a new file in the target's
// folder, written in full, flushed, and renamed over the name. Until the
// rename the old file stays byte for byte; a failure, or the end of the
// program before the commit, leaves the old file and no new one.
//
// The new file is made unnamed (O_TMPFILE) where the file system allows and
// gets a name of its own only just before the rename, so a program killed
// while writing leaves nothing behind. Elsewhere it is created exclusively
// under a hidden name, ".NAME.<pid>-<random>.tmp", that SIGINT, SIGTERM,
// SIGHUP and the program's exit remove; a name that a killed run left is
// removed by the next write of the same file. Every step works relative to
// the folder of the place, opened once.
//
// Replacing needs what writing the old file in place would need: a regular
// file (a link in the place is replaced, never written through), not marked
// read-only, that the user may write.
//
// The new file is private while it is written: made with no permission for
// anyone but its owner (0600), on both ways, so no one else can open it and
// keep a handle to what it becomes. Just before it is named it gets what
// protected the old file (file_attributes.h): owner and group where the
// user may give them, every extended attribute, the POSIX ACL among them,
// then the mode; a new name gets the mode open(2) would give (the
// ReplaceChecks say which, and whose privacy it keeps). Once the new file
// is in place one line on standard error names what it could not keep, and
// one says that the old file's other hard links, which a rename cannot
// reach, keep the old contents.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/dos/file_place.h"

namespace platform {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&& other) noexcept;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Discards the new file unless it was committed.
  ~ReplacementFile();

  // Checks the place and makes the new file; nullopt with the error (and
  // the reason noted) when the name may not be replaced or the new file
  // cannot be made.
  static std::optional<ReplacementFile> Create(FilePlace place, const ReplaceChecks& checks, uint16_t* error);
  // The same for the exact name that a DOS path gives (the folders found as
  // usual).
  static std::optional<ReplacementFile> Create(std::string_view dos_path, const ReplaceChecks& checks,
                                               uint16_t* error);

  // Writes all bytes; a short write is kDiskFull. The first error sticks.
  uint16_t Write(std::span<const uint8_t> bytes);
  uint16_t Write(std::string_view bytes);
  // Flushes the new file and renames it over the name; on failure the new
  // file is removed and the old one stays. Returns the first error of the
  // whole write.
  uint16_t Commit();
  // Removes the new file; the old one stays.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }

 private:
  uint16_t CheckPlace() const;
  // Gives the new file what protected the old one, or a new file's mode.
  uint16_t TakeOver();
  uint16_t GiveName();
  void ReportWhatWasNotKept() const;
  // O_TMPFILE: an open file with no name until GiveName.
  bool Unnamed() const { return fd_ >= 0 && temp_name_.empty(); }

  FilePlace place_;
  ReplaceChecks checks_;
  int fd_ = -1;
  std::string temp_name_;  // once the new file has one
  int cleanup_slot_ = -1;
  uint16_t error_ = dos_error::kNone;
  std::vector<std::string> not_kept_;
  nlink_t other_links_ = 0;  // of the old file, which keep its contents
};

// For tests: false makes every new file take the named way, as on a file
// system without O_TMPFILE (FUSE, NFS, SMB).
void SetUnnamedFilesAllowed(bool allowed);

// Writes `bytes` as the file of the place through a ReplacementFile. On
// failure `failed_stage` tells whether the file could not be made (the
// check or the create) or not written.
enum class WriteStage { Create, Write };
uint16_t ReplaceFileWith(FilePlace place, const ReplaceChecks& checks, std::span<const uint8_t> bytes,
                         WriteStage* failed_stage = nullptr);

}  // namespace platform
