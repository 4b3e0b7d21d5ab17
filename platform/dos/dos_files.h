#pragma once
// DOS file services on Linux. Paths are DOS paths of the bytes that the user
// gave, resolved by the rules of dos_path.h. Paths are never cut short.
// Errors are DOS error numbers mapped from errno (dos_errors.h); the
// system's reason for the last failure is kept for the report (io_failure.h).

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_path.h"

namespace platform {

// Directory entry attributes.
namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolumeLabel = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace attr

struct FileInfo {
  std::string name;  // code page 437 when the name converts, else raw bytes
  uint8_t attributes = 0;
  uint64_t size = 0;
};

// Find-first for a single, wildcard-free path with a search attribute mask
// (DOS rules: normal files always match; hidden, system and directory
// entries only when their bit is in the mask).
std::optional<FileInfo> FindFile(std::string_view dos_path, uint8_t attribute_mask, uint16_t* error = nullptr);

// What a name stands for on disk, from a look at its entry (lstat), never
// an open: opening a FIFO would wait for a writer, and a file the user may
// write but not read is there all the same.
enum class EntryType {
  None,    // nothing of that name
  File,    // a regular file
  Link,    // a symbolic link, wherever it leads
  Folder,
  Other,   // a device, FIFO or socket
};
EntryType EntryTypeOf(std::string_view dos_path, NameRule rule);

enum class OpenMode { Read, Write, ReadWrite };

// Which file a name stands for: device and inode, the same through any
// name, case or link.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  // When the file's inode last changed: tells the file from a later one
  // that got the inode number of a removed file.
  int64_t changed_ns = 0;

  friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
  }
  bool SameVersion(const FileIdentity& other) const { return *this == other && changed_ns == other.changed_ns; }
};

// The identity that stat gives.
FileIdentity IdentityFromStat(const struct stat& st);

// What a writer checks before it replaces a name, and what it gives a new
// file (replacement_file.h).
struct ReplaceChecks {
  // The file that the name must still stand for, unchanged, at the start
  // and at the rename (a file that was read and is written back).
  std::optional<FileIdentity> must_be;
  // Files read by the run: the name may not stand for any of them, through
  // any name, case or link.
  std::vector<FileIdentity> inputs;
  // Where the name stood for no file: the permissions asked for the new
  // one, given as open(2) gives them (less the umask, or as the folder's
  // default ACL allows).
  mode_t new_file_mode = 0666;
  // ... and none that this mode lacks: the mode of the file that the new
  // one is derived from, whose privacy it keeps (a text from a
  // configuration that holds passwords).
  std::optional<mode_t> privacy_of{};
  // The name as the user gave it, for the notices of the write (what the
  // new file could not keep, other links); the name in the folder if empty.
  std::string shown_name{};
};

// An open file handle. Movable, closes on destruction.
class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  static DosFile Open(std::string_view dos_path, OpenMode mode, uint16_t* error, NameRule rule = NameRule::Find);
  // Opens for reading a regular file only: a FIFO, device or folder is
  // refused at once (access denied), without waiting for a writer.
  static DosFile OpenRegular(std::string_view dos_path, uint16_t* error);
  // A new file for reading and writing that no name leads to (unnamed where
  // the file system allows, else made under an unpredictable name that is
  // removed at once), in the folder of a DOS path; gone when closed.
  static DosFile CreateTemporary(std::string_view dos_folder, uint16_t* error);
  // Takes over an open descriptor.
  static DosFile Adopt(int fd) { return DosFile(fd); }
  // For a reader that reads its input twice: the file itself when it stands
  // at its start and can go back there; else (a pipe, a terminal) a file in
  // memory that holds everything it gives from where it stands to its end.
  static DosFile Rereadable(DosFile file, uint16_t* error);

  bool IsOpen() const { return fd_ >= 0; }
  // Bytes read (0 at the end); sets *error on failure.
  size_t Read(std::span<uint8_t> buffer, uint16_t* error);
  // Writes all bytes; a short write is kDiskFull.
  uint16_t Write(std::span<const uint8_t> bytes);
  uint16_t Write(std::string_view bytes);
  // Moves to `offset` from the start of the file; a pipe cannot move.
  uint16_t Seek(uint64_t offset);
  uint16_t Close();
  uint64_t Size() const;
  FileIdentity Identity() const;
  // The permission bits (0777 and the set-ID and sticky bits); 0 when unknown.
  mode_t Mode() const;

 private:
  explicit DosFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// A file whose bytes are held in memory, read like any other (for callers
// that take a DosFile: the fuzzers and tests of the readers).
DosFile FileInMemory(std::string_view bytes);

}  // namespace platform
