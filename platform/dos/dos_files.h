#pragma once
// DOS file services on Linux. Paths are DOS paths in code page 437 text:
// "\" and "/" both separate, a leading "X:" is accepted (one drive: the
// current directory's), each component resolves case-insensitively with an
// exact match winning. Paths are never cut short. Errors are DOS error
// numbers mapped from errno.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// Directory entry attributes.
namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolumeLabel = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace attr

// The Linux path (UTF-8) that a DOS path names, resolving case per component.
// A component that does not exist is kept as given (converted to UTF-8), so
// the result also names files about to be created.
std::string ResolvePath(std::string_view dos_path);

struct FileInfo {
  std::string name;  // code page 437 when the name converts, else raw bytes
  uint8_t attributes = 0;
  uint64_t size = 0;
};

// Find-first for a single, wildcard-free path with a search attribute mask
// (DOS rules: normal files always match; hidden, system and directory
// entries only when their bit is in the mask).
std::optional<FileInfo> FindFile(std::string_view dos_path, uint8_t attribute_mask, uint16_t* error = nullptr);

enum class OpenMode { Read, Write, ReadWrite };

// An open file handle. Movable, closes on destruction.
class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  static DosFile Open(std::string_view dos_path, OpenMode mode, uint16_t* error);
  // Creates or truncates.
  static DosFile Create(std::string_view dos_path, uint16_t* error);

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

 private:
  explicit DosFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Reads a whole file (binary).
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view dos_path, uint16_t* error);

// The step of an atomic write that failed: making the new file (the DOS
// create: also a read-only or directory target) or writing it in place.
enum class WriteStage { Create, Write };

// Writes a file in full through a temporary file in the same directory,
// flushed and renamed over the original: on failure the original stays.
// A link is kept and the file it names replaced; mode and owner are kept.
uint16_t WriteFileAtomically(std::string_view dos_path, std::span<const uint8_t> bytes,
                             WriteStage* failed_stage = nullptr);

uint16_t EraseFile(std::string_view dos_path);

// Text file read by lines: CR LF or LF alone end a line, a lone CR too;
// byte 26 ends the text. Lines are returned without their line end.
class TextReader {
 public:
  static std::optional<TextReader> Open(std::string_view dos_path, uint16_t* error);
  // The next line, or nullopt at the end of the text.
  std::optional<std::string> ReadLine(uint16_t* error = nullptr);
  // Reads the text again from its first line (a reader that looks at the
  // whole text before it takes it line by line).
  uint16_t Rewind();
  uint16_t Close() { return file_.Close(); }

 private:
  DosFile file_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  bool pending_cr_ = false;
};

// Text file written in full lines, buffered. Line ends are CR LF. The first
// error sticks: later writes do nothing and Close reports it.
class TextWriter {
 public:
  // Creates or truncates the file.
  static std::optional<TextWriter> Create(std::string_view dos_path, uint16_t* error);

  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text + CR LF
  // Writes what is buffered; returns the first error of the file so far.
  uint16_t Flush();
  uint16_t Close();

 private:
  DosFile file_;
  std::string buffer_;
  uint16_t error_ = dos_error::kNone;
};

// Current date and time of day (local time).
struct DosDateTime {
  uint16_t year;
  uint8_t month, day, day_of_week;  // day_of_week 0 = Sunday
  uint8_t hour, minute, second, hundredths;
};
DosDateTime CurrentDateTime();

}  // namespace platform
