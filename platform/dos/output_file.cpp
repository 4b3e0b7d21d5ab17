/*
 * Puts an output name behind one object that either holds a ReplacementFile or writes straight to
 * a descriptor. Open resolves the name and sets file_ or fd_, not both; Write and Commit try file_
 * first and use fd_ and error_ for streams alone. Descriptors the program already had are
 * borrowed, while a device opened here by name is owned and closed. OpenInput resolves names in a
 * similar way but hands back a DosFile.
 */
#include "platform/dos/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/io_failure.h"
#include "platform/dos/standard_streams.h"
#include "platform/dos/write_all.h"

namespace platform {

namespace {

// Returns nullopt so that a function with an optional result can store the code and leave in one
// statement; a null `error` is accepted.
std::nullopt_t Fail(uint16_t* error, uint16_t code) {
  if (error) *error = code;
  return std::nullopt;
}

// A descriptor that cannot carry the data the way it is asked to: not
// open, or open for the other direction only.
bool Carries(int fd, int forbidden_mode, uint16_t* error) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) {
    Fail(error, DosErrorNoted(errno));
    return false;
  }
  // The access mode is a value, not a set of flags (O_RDONLY is 0), so it is masked and compared.
  // A descriptor open for both directions matches neither forbidden mode and passes.
  if ((flags & O_ACCMODE) == forbidden_mode) {
    NoteFailure(forbidden_mode == O_RDONLY ? "open for reading only" : "open for writing only");
    Fail(error, dos_error::kAccessDenied);
    return false;
  }
  return true;
}

// Compares what is really open, whatever name led to it; a failed fstat counts as no match.
bool IsAnInput(int fd, const ReplaceChecks& checks) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const FileIdentity identity = IdentityFromStat(st);
  for (const FileIdentity& input : checks.inputs) {
    if (identity == input) return true;
  }
  return false;
}

}  // namespace

OutputKind OutputKindOf(std::string_view dos_path) {
  if (IsStandardStreamName(dos_path)) return OutputKind::StandardOutput;
  uint16_t error = 0;
  const std::optional<StreamName> stream = StreamNamed(dos_path, NameRule::NewName, &error);
  if (!stream) return OutputKind::Stream;  // a descriptor not open: refused when opened
  switch (stream->kind) {
    case StreamName::Kind::None:
      return OutputKind::File;
    case StreamName::Kind::Descriptor:
      return stream->fd == StandardOutputFd() ? OutputKind::StandardOutput : OutputKind::Stream;
    case StreamName::Kind::Device:
      break;
  }
  return OutputKind::Stream;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : kind_(other.kind_),
      file_(std::move(other.file_)),
      fd_(other.fd_),
      owns_fd_(other.owns_fd_),
      error_(other.error_) {
  // A moved-from optional still holds a value; without the reset, `other` would go on taking the
  // file branch. Clearing the descriptor fields keeps its destructor from closing the stream taken
  // over here.
  other.file_.reset();
  other.fd_ = -1;
  other.owns_fd_ = false;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // An uncommitted file held so far is removed and an owned stream closed before the new state
    // comes in, hence the self-assignment test above.
    Discard();
    kind_ = other.kind_;
    file_ = std::move(other.file_);
    fd_ = other.fd_;
    owns_fd_ = other.owns_fd_;
    error_ = other.error_;
    other.file_.reset();
    other.fd_ = -1;
    other.owns_fd_ = false;
  }
  return *this;
}

OutputFile::~OutputFile() { Discard(); }

std::optional<OutputFile> OutputFile::Replacing(std::string_view dos_path, const ReplaceChecks& checks,
                                                uint16_t* error) {
  std::optional<ReplacementFile> file = ReplacementFile::Create(dos_path, checks, error);
  if (!file) return std::nullopt;
  OutputFile output;
  output.file_ = std::move(file);
  return output;
}

std::optional<OutputFile> OutputFile::Open(std::string_view dos_path, const ReplaceChecks& checks, uint16_t* error) {
  OutputFile output;
  output.kind_ = OutputKind::Stream;
  if (IsStandardStreamName(dos_path)) {
    output.fd_ = StandardOutputFd();
  } else {
    std::optional<StreamName> stream = StreamNamed(dos_path, NameRule::NewName, error);
    if (!stream) return std::nullopt;
    switch (stream->kind) {
      case StreamName::Kind::None:
        return Replacing(dos_path, checks, error);
      case StreamName::Kind::Descriptor:
        output.fd_ = stream->fd;
        break;
      case StreamName::Kind::Device:
        // Without O_CREAT, a device name that has vanished meanwhile is an error and not a new
        // file. O_NOCTTY keeps a terminal from becoming the controlling one.
        output.fd_ = ::openat(stream->place.FolderFd(), stream->place.Name().c_str(),
                              O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (output.fd_ < 0) return Fail(error, DosErrorNoted(errno));
        output.owns_fd_ = true;
        break;
    }
  }
  if (output.fd_ == StandardOutputFd()) output.kind_ = OutputKind::StandardOutput;
  // From here on a refusal also closes a device opened above, through the destructor of `output`.
  if (!Carries(output.fd_, O_RDONLY, error)) return std::nullopt;
  // This catches standard output that the shell redirected onto one of the inputs, which the name
  // "-" does not show.
  if (IsAnInput(output.fd_, checks)) {
    NoteFailure("the same file as an input");
    return Fail(error, dos_error::kSharingViolation);
  }
  if (error) *error = dos_error::kNone;
  return output;
}

uint16_t OutputFile::Write(std::span<const uint8_t> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

uint16_t OutputFile::Write(std::string_view bytes) {
  if (file_) return file_->Write(bytes);
  if (error_ != dos_error::kNone) return error_;
  if (fd_ < 0) return error_ = dos_error::kInvalidHandle;
  return error_ = DosErrorOfWrite(WriteAll(fd_, bytes), true);
}

uint16_t OutputFile::Commit() {
  if (file_) return file_->Commit();
  // A second Commit lands here: it repeats the first error, or gives kInvalidHandle if there was
  // none.
  if (fd_ < 0) return error_ != dos_error::kNone ? error_ : dos_error::kInvalidHandle;
  const bool owned = owns_fd_;
  const int fd = fd_;
  // The fields are cleared before the close, so the destructor cannot close the same number again.
  // An error from close counts only when no write failed earlier.
  fd_ = -1;
  owns_fd_ = false;
  if (owned && ::close(fd) != 0 && error_ == dos_error::kNone) error_ = DosErrorNoted(errno);
  return error_;
}

void OutputFile::Discard() {
  // After a successful Commit this does nothing, as the file then has neither a temporary name nor
  // a descriptor left.
  if (file_) file_->Discard();
  CloseStream();
}

void OutputFile::CloseStream() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
}

DosFile OpenInput(std::string_view dos_path, uint16_t* error) {
  int fd = STDIN_FILENO;
  if (!IsStandardStreamName(dos_path)) {
    std::optional<StreamName> stream = StreamNamed(dos_path, NameRule::Find, error);
    if (!stream) return DosFile();
    if (stream->kind != StreamName::Kind::Descriptor) return DosFile::OpenRegular(dos_path, error);
    fd = stream->fd;
  }
  if (!Carries(fd, O_WRONLY, error)) return DosFile();
  // The copy gets the lowest free number from 3 up, so it never takes the place of a closed
  // standard stream. It shares its file offset with the original, so reading moves both.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) {
    Fail(error, DosErrorNoted(errno));
    return DosFile();
  }
  if (error) *error = dos_error::kNone;
  return DosFile::Adopt(copy);
}

}  // namespace platform
