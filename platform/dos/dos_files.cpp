// DOS file services on Linux: find-first of one path, file identity,
// handles, files held in memory.

#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos/cp437.h"
#include "platform/dos/file_place.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/write_all.h"

namespace platform {

namespace {

// Lets callers pass null when they do not want the reason.
void SetError(uint16_t* error, uint16_t value) {
  if (error) *error = value;
}

std::string_view BaseName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder to look in for the entry: "foo" gives ".", "/foo" gives "/", "/a/b" gives "/a".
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
  // A link to a regular file counts as that file. A link that leads nowhere arrives with its own
  // stat in both arguments, matches neither test and becomes a system entry.
  if (S_ISDIR(target_stat.st_mode) && !is_link) {
    attributes |= attr::kDirectory;
  } else if (S_ISREG(target_stat.st_mode)) {
    attributes |= attr::kArchive;
  } else {
    // Devices, FIFOs, sockets, and links to directories: none of these is a
    // file or a directory that a DOS program may walk into.
    attributes |= attr::kSystem;
  }
  // Looks at the owner's write bit of the target, not at whether this process may write.
  if (!(target_stat.st_mode & S_IWUSR)) attributes |= attr::kReadOnly;
  std::string_view name = BaseName(path);
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") attributes |= attr::kHidden;
  return attributes;
}

}  // namespace

std::optional<FileInfo> FindFile(std::string_view dos_path, uint8_t attribute_mask, uint16_t* error) {
  const std::string path = ResolvePath(dos_path);
  struct stat link_stat, target_stat;
  if (::lstat(path.c_str(), &link_stat) != 0) {
    struct stat dir_stat;
    // Any lstat failure lands here, so the parent decides the answer: file not found when it is a
    // folder, path not found otherwise.
    const bool dir_ok = ::stat(DirName(path).c_str(), &dir_stat) == 0 && S_ISDIR(dir_stat.st_mode);
    SetError(error, dir_ok ? dos_error::kFileNotFound : dos_error::kPathNotFound);
    return std::nullopt;
  }
  // A dangling link keeps its own stat, so it is still found, with size 0.
  if (!S_ISLNK(link_stat.st_mode) || ::stat(path.c_str(), &target_stat) != 0) target_stat = link_stat;

  FileInfo info;
  info.attributes = AttributesOf(path, link_stat, target_stat);
  constexpr uint8_t kSearchedOnly = attr::kHidden | attr::kSystem | attr::kDirectory;
  // Only hidden, system and directory bits can exclude an entry. A folder (10h) searched with mask
  // 02h leaves 10h & 16h & ~02h = 10h, so it is not found; with mask 10h nothing is left and it
  // matches.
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

EntryType EntryTypeOf(std::string_view dos_path, NameRule rule) {
  const std::string path = ResolvePath(dos_path, rule);
  struct stat st;
  // Any lstat failure counts as no entry, a folder that may not be searched included.
  if (::lstat(path.c_str(), &st) != 0) return EntryType::None;
  if (S_ISREG(st.st_mode)) return EntryType::File;
  if (S_ISLNK(st.st_mode)) return EntryType::Link;
  if (S_ISDIR(st.st_mode)) return EntryType::Folder;
  return EntryType::Other;
}

// The source is set to -1 so that only one object ever closes the descriptor.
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

DosFile DosFile::Open(std::string_view dos_path, OpenMode mode, uint16_t* error, NameRule rule) {
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  const std::string path = ResolvePath(dos_path, rule);
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, DosErrorNoted(errno));
    return DosFile();
  }
  struct stat st;
  // Linux lets a folder be opened for reading, so it is refused here with the error that EISDIR
  // gives when it is opened for writing. The check uses the descriptor, so it concerns the very
  // file that was opened.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetError(error, dos_error::kAccessDenied);
    return DosFile();
  }
  SetError(error, dos_error::kNone);
  return DosFile(fd);
}

DosFile DosFile::CreateTemporary(std::string_view dos_folder, uint16_t* error) {
  const std::string folder = ResolvePath(dos_folder);
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EOPNOTSUPP or EISDIR means that unnamed files are not supported here, so a named one is tried.
  // EEXIST means that the name was taken, so the next round draws another, up to 16 times. Any
  // other errno ends the loop and is reported below.
  for (int attempt = 0; fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && attempt < 16; ++attempt) {
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random) random = static_cast<uint64_t>(::getpid());
    const std::string name = folder + "/.vantorel-" + std::to_string(random) + ".tmp";
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The open descriptor keeps the file alive after its name is gone.
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) {
    SetError(error, DosErrorNoted(errno));
    return DosFile();
  }
  SetError(error, dos_error::kNone);
  return DosFile(fd);
}

DosFile DosFile::OpenRegular(std::string_view dos_path, uint16_t* error) {
  std::optional<FilePlace> place = FilePlace::Of(dos_path, NameRule::Find, error);
  if (!place) return DosFile();
  std::optional<FilePlace> target = place->Followed(error);
  if (!target) return DosFile();
  return target->OpenRegular(error);
}

DosFile DosFile::Rereadable(DosFile file, uint16_t* error) {
  SetError(error, dos_error::kNone);
  // Seeking by 0 only reports the position. A file at its start gives 0 and is returned as it is;
  // a pipe gives -1 and a partly read file a positive offset, and both are copied. A closed handle
  // comes back closed.
  if (file.fd_ < 0 || ::lseek(file.fd_, 0, SEEK_CUR) == 0) return file;
  const int fd = ::memfd_create("vantorel-input", MFD_CLOEXEC);
  if (fd < 0) {
    SetError(error, DosErrorNoted(errno));
    return DosFile();
  }
  DosFile copy(fd);
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    uint16_t read_error = dos_error::kNone;
    const size_t got = file.Read(buffer, &read_error);
    if (read_error != dos_error::kNone) {
      SetError(error, read_error);
      return DosFile();
    }
    if (got == 0) break;
    if (const uint16_t written = copy.Write(std::span<const uint8_t>(buffer.data(), got)); written != dos_error::kNone) {
      SetError(error, written);
      return DosFile();
    }
  }
  // Writing left the position at the end of the copy; without this the reader would see an empty
  // file.
  if (const uint16_t moved = copy.Seek(0); moved != dos_error::kNone) {
    SetError(error, moved);
    return DosFile();
  }
  return copy;
}

// Reads on until the buffer is full, so a short count means the end or a failure. Bytes read
// before a failure are still counted, so callers must look at the error as well as the count.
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
      SetError(error, DosErrorNoted(errno));
      return done;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  SetError(error, dos_error::kNone);
  return done;
}

uint16_t DosFile::Write(std::span<const uint8_t> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

uint16_t DosFile::Write(std::string_view bytes) {
  if (fd_ < 0) return dos_error::kInvalidHandle;
  return DosErrorOfWrite(WriteAll(fd_, bytes), false);
}

uint16_t DosFile::Seek(uint64_t offset) {
  if (fd_ < 0) return dos_error::kInvalidHandle;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? DosErrorNoted(errno) : dos_error::kNone;
}

// The handle is cleared before closing, because Linux frees the descriptor even when close reports
// an error, and a second close could hit a reused number. Closing again is harmless. The
// destructor drops the result, so a caller that needs it must call this itself.
uint16_t DosFile::Close() {
  if (fd_ < 0) return dos_error::kNone;
  int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? dos_error::kNone : DosErrorNoted(errno);
}

// Also 0 when the handle is closed or fstat fails, so 0 alone does not prove an empty file.
uint64_t DosFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

// Seconds are widened to 64 bits before the multiplication; 2 s and 5 ns become 2000000005.
FileIdentity IdentityFromStat(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                      static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

mode_t DosFile::Mode() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  // Drops the file type bits: 0100644 becomes 0644.
  return st.st_mode & 07777;
}

FileIdentity DosFile::Identity() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
  return IdentityFromStat(st);
}

DosFile FileInMemory(std::string_view bytes) {
  const int fd = ::memfd_create("vantorel-text", MFD_CLOEXEC);
  if (fd < 0) return DosFile();
  // Adopted before the first write, so that each failure below closes the descriptor through the
  // destructor.
  DosFile file = DosFile::Adopt(fd);
  if (file.Write(bytes) != dos_error::kNone || ::lseek(fd, 0, SEEK_SET) != 0) return DosFile();
  return file;
}

}  // namespace platform
