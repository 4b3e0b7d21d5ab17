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
// read-only, that the user may write. The new file keeps the old one's mode
// and, where the user may give it, its owner.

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

  // The permission bits (read, write and execute for owner, group and
  // others; set-ID and sticky bits are dropped) that the file gets when
  // the name stood for no file at the start: masked by the umask, as a file
  // created with them would be. Given before the file is named, so it is
  // never seen with other bits. A file that is replaced keeps its own mode.
  void SetNewFileMode(uint16_t permission_bits);

  bool IsOpen() const { return fd_ >= 0; }

 private:
  uint16_t CheckPlace() const;
  uint16_t GiveName();
  // O_TMPFILE: an open file with no name until GiveName.
  bool Unnamed() const { return fd_ >= 0 && temp_name_.empty(); }

  FilePlace place_;
  ReplaceChecks checks_;
  int fd_ = -1;
  std::string temp_name_;  // once the new file has one
  int cleanup_slot_ = -1;
  uint16_t error_ = dos_error::kNone;
  bool replaces_file_ = false;  // the name stood for a regular file at the start
  std::optional<uint16_t> new_file_mode_;
};

// Writes `bytes` as the file of the place through a ReplacementFile. On
// failure `failed_stage` tells whether the file could not be made (the
// check or the create) or not written.
enum class WriteStage { Create, Write };
uint16_t ReplaceFileWith(FilePlace place, const ReplaceChecks& checks, std::span<const uint8_t> bytes,
                         WriteStage* failed_stage = nullptr);

}  // namespace platform
