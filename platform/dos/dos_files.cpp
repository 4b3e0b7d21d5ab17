// DOS file services on Linux: find-first of one path, handles, whole-file
// and atomic writes, text files by lines, the date.

#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

void SetError(uint16_t* error, uint16_t value) {
  if (error) *error = value;
}

uint16_t LastError() { return DosErrorFromErrno(errno); }

std::string_view BaseName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Attributes as DOS would report them for the entry at `path`.
uint8_t AttributesOf(const std::string& path, const struct stat& link_stat, const struct stat& target_stat) {
  uint8_t attributes = 0;
  const bool is_link = S_ISLNK(link_stat.st_mode);
  if (S_ISDIR(target_stat.st_mode) && !is_link) {
    attributes |= attr::kDirectory;
  } else if (S_ISREG(target_stat.st_mode)) {
    attributes |= attr::kArchive;
  } else {
    // Devices, FIFOs, sockets, and links to directories: none of these is a
    // file or a directory that a DOS program may walk into.
    attributes |= attr::kSystem;
  }
  if (!(target_stat.st_mode & S_IWUSR)) attributes |= attr::kReadOnly;
  std::string_view name = BaseName(path);
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") attributes |= attr::kHidden;
  return attributes;
}

uint16_t WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return dos_error::kDiskFull;
    done += static_cast<size_t>(n);
  }
  return dos_error::kNone;
}

}  // namespace

std::optional<FileInfo> FindFile(std::string_view dos_path, uint8_t attribute_mask, uint16_t* error) {
  const std::string path = ResolvePath(dos_path);
  struct stat link_stat, target_stat;
  if (::lstat(path.c_str(), &link_stat) != 0) {
    struct stat dir_stat;
    const bool dir_ok = ::stat(DirName(path).c_str(), &dir_stat) == 0 && S_ISDIR(dir_stat.st_mode);
    SetError(error, dir_ok ? dos_error::kFileNotFound : dos_error::kPathNotFound);
    return std::nullopt;
  }
  if (!S_ISLNK(link_stat.st_mode) || ::stat(path.c_str(), &target_stat) != 0) target_stat = link_stat;

  FileInfo info;
  info.attributes = AttributesOf(path, link_stat, target_stat);
  constexpr uint8_t kSearchedOnly = attr::kHidden | attr::kSystem | attr::kDirectory;
  if ((info.attributes & kSearchedOnly & ~attribute_mask) != 0) {
    SetError(error, dos_error::kFileNotFound);
    return std::nullopt;
  }
  std::string_view name = BaseName(path);
  info.name = Utf8ToCp437(name).value_or(std::string(name));
  info.size = S_ISREG(target_stat.st_mode) ? static_cast<uint64_t>(target_stat.st_size) : 0;
  SetError(error, dos_error::kNone);
  return info;
}

DosFile::DosFile(DosFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DosFile::~DosFile() { Close(); }

DosFile DosFile::Open(std::string_view dos_path, OpenMode mode, uint16_t* error) {
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  const std::string path = ResolvePath(dos_path);
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, LastError());
    return DosFile();
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetError(error, dos_error::kAccessDenied);
    return DosFile();
  }
  SetError(error, dos_error::kNone);
  return DosFile(fd);
}

DosFile DosFile::Create(std::string_view dos_path, uint16_t* error) {
  const std::string path = ResolvePath(dos_path);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) {
    // A read-only file is not replaced, whoever asks (root included).
    SetError(error, dos_error::kAccessDenied);
    return DosFile();
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, LastError());
    return DosFile();
  }
  SetError(error, dos_error::kNone);
  return DosFile(fd);
}

size_t DosFile::Read(std::span<uint8_t> buffer, uint16_t* error) {
  if (fd_ < 0) {
    SetError(error, dos_error::kInvalidHandle);
    return 0;
  }
  size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::read(fd_, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, LastError());
      return done;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  SetError(error, dos_error::kNone);
  return done;
}

uint16_t DosFile::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return dos_error::kInvalidHandle;
  return WriteAll(fd_, bytes);
}

uint16_t DosFile::Write(std::string_view bytes) {
  return Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

uint16_t DosFile::Seek(uint64_t offset) {
  if (fd_ < 0) return dos_error::kInvalidHandle;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? LastError() : dos_error::kNone;
}

uint16_t DosFile::Close() {
  if (fd_ < 0) return dos_error::kNone;
  int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? dos_error::kNone : LastError();
}

uint64_t DosFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view dos_path, uint16_t* error) {
  DosFile file = DosFile::Open(dos_path, OpenMode::Read, error);
  if (!file.IsOpen()) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> chunk(1 << 16);
  for (;;) {
    uint16_t read_error = dos_error::kNone;
    size_t n = file.Read(chunk, &read_error);
    if (read_error != dos_error::kNone) {
      SetError(error, read_error);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
  }
  SetError(error, file.Close());
  return bytes;
}

uint16_t WriteFileAtomically(std::string_view dos_path, std::span<const uint8_t> bytes, WriteStage* failed_stage) {
  auto fail = [failed_stage](WriteStage stage, uint16_t error) {
    if (failed_stage) *failed_stage = stage;
    return error;
  };
  std::string target = ResolvePath(dos_path);
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (::realpath(target.c_str(), real)) target = real;
  }
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) {
    return fail(WriteStage::Create, dos_error::kAccessDenied);
  }

  std::string temp = DirName(target) + "/." + std::string(BaseName(target)) + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(WriteStage::Create, LastError());
  if (exists) {
    // The new file keeps the owner where the writer may give it away (root,
    // or the writer's own file and group); a file that cannot keep its owner
    // does not keep the set-user-ID and set-group-ID bits either.
    mode_t mode = st.st_mode & 07777;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) mode &= ~mode_t{S_ISUID | S_ISGID};
    ::fchmod(fd, mode);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  uint16_t result = WriteAll(fd, bytes);
  if (result == dos_error::kNone && ::fsync(fd) != 0) result = LastError();
  if (::close(fd) != 0 && result == dos_error::kNone) result = LastError();
  if (result == dos_error::kNone && ::rename(temp.c_str(), target.c_str()) != 0) result = LastError();
  if (result != dos_error::kNone) {
    ::unlink(temp.c_str());
    return fail(WriteStage::Write, result);
  }
  int dir_fd = ::open(DirName(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return dos_error::kNone;
}

uint16_t EraseFile(std::string_view dos_path) {
  const std::string path = ResolvePath(dos_path);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dos_error::kAccessDenied;
  return ::unlink(path.c_str()) == 0 ? dos_error::kNone : LastError();
}

std::optional<TextReader> TextReader::Open(std::string_view dos_path, uint16_t* error) {
  DosFile file = DosFile::Open(dos_path, OpenMode::Read, error);
  if (!file.IsOpen()) return std::nullopt;
  TextReader reader;
  reader.file_ = std::move(file);
  reader.buffer_.resize(1 << 16);
  return reader;
}

std::optional<std::string> TextReader::ReadLine(uint16_t* error) {
  SetError(error, dos_error::kNone);
  if (eof_) return std::nullopt;
  std::string line;
  bool any = false;  // a character or a line end was seen: there is a line
  for (;;) {
    if (pos_ == end_) {
      uint16_t read_error = dos_error::kNone;
      end_ = file_.Read(buffer_, &read_error);
      pos_ = 0;
      if (read_error != dos_error::kNone) {
        SetError(error, read_error);
        eof_ = true;
        return std::nullopt;
      }
      if (end_ == 0) {
        eof_ = true;
        if (any) return line;
        return std::nullopt;
      }
    }
    const char c = static_cast<char>(buffer_[pos_++]);
    if (pending_cr_) {
      pending_cr_ = false;
      if (c == '\n') continue;  // the LF of a CR LF
    }
    if (c == '\x1A') {
      eof_ = true;
      if (any) return line;
      return std::nullopt;
    }
    if (c == '\r') {
      pending_cr_ = true;
      return line;
    }
    if (c == '\n') return line;
    line.push_back(c);
    any = true;
  }
}

uint16_t TextReader::Rewind() {
  pos_ = end_ = 0;
  eof_ = false;
  pending_cr_ = false;
  return file_.Seek(0);
}

std::optional<TextWriter> TextWriter::Create(std::string_view dos_path, uint16_t* error) {
  DosFile file = DosFile::Create(dos_path, error);
  if (!file.IsOpen()) return std::nullopt;
  TextWriter writer;
  writer.file_ = std::move(file);
  return writer;
}

void TextWriter::Write(std::string_view text) {
  if (error_ != dos_error::kNone) return;
  buffer_.append(text);
  if (buffer_.size() >= (1 << 16)) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

uint16_t TextWriter::Flush() {
  if (error_ == dos_error::kNone && !buffer_.empty()) error_ = file_.Write(buffer_);
  buffer_.clear();
  return error_;
}

uint16_t TextWriter::Close() {
  Flush();
  uint16_t close_error = file_.Close();
  return error_ != dos_error::kNone ? error_ : close_error;
}

DosDateTime CurrentDateTime() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  ::localtime_r(&now.tv_sec, &local);
  return DosDateTime{static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
                     static_cast<uint8_t>(local.tm_mday),         static_cast<uint8_t>(local.tm_wday),
                     static_cast<uint8_t>(local.tm_hour),         static_cast<uint8_t>(local.tm_min),
                     static_cast<uint8_t>(local.tm_sec),          static_cast<uint8_t>(now.tv_nsec / 10000000)};
}

}  // namespace platform
