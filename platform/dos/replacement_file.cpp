#include "platform/dos/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos_path.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/write_all.h"
#include "platform/process/exit.h"

namespace platform {

namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kMaxNameBytes = 255;

// Named temporary files of this process, removed by the signal handlers and
// at exit. Plain fixed storage: the handlers read it, so nothing here
// allocates or locks. A program writes few files at once.
struct TempSlot {
  volatile std::sig_atomic_t used = 0;
  int folder_fd = -1;
  char name[kMaxNameBytes + 1] = {};
};
std::array<TempSlot, 8> temp_slots;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kEndingSignals.size()> previous_actions{};
bool handlers_installed = false;

void RemoveNamedTemps() {
  for (TempSlot& slot : temp_slots) {
    if (slot.used) ::unlinkat(slot.folder_fd, slot.name, 0);
    slot.used = 0;
  }
}

// Removes the temporary files, then hands the signal on to the handler that
// was there before (the terminal's restores the screen), or to its default.
void OnEndingSignal(int signal_number) {
  const int saved_errno = errno;
  RemoveNamedTemps();
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal_number) ::sigaction(signal_number, &previous_actions[i], nullptr);
  }
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal_number);
  errno = saved_errno;
}

void InstallHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previous_actions[i]);
    if (previous_actions[i].sa_handler == SIG_IGN) continue;  // ignored by the parent: stays ignored
    struct sigaction ours{};
    ours.sa_handler = OnEndingSignal;
    sigemptyset(&ours.sa_mask);
    ::sigaction(kEndingSignals[i], &ours, nullptr);
  }
  AddCleanup(RemoveNamedTemps);
}

// A slot for a temporary name about to exist; -1 when all are taken (the
// file is then only removed on the normal paths).
int HoldTempName(int folder_fd, const std::string& name) {
  InstallHandlers();
  for (size_t i = 0; i < temp_slots.size(); ++i) {
    TempSlot& slot = temp_slots[i];
    if (slot.used) continue;
    slot.folder_fd = folder_fd;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.used = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void ReleaseTempName(int& slot) {
  if (slot >= 0) temp_slots[static_cast<size_t>(slot)].used = 0;
  slot = -1;
}

// ".NAME." with NAME cut so that a whole temporary name fits the limit.
std::string TempPrefix(std::string_view name) {
  constexpr size_t kRoom = kMaxNameBytes - 2 - 10 - 1 - 8 - kTempSuffix.size();  // dots, pid, "-", random
  return "." + std::string(name.substr(0, kRoom)) + ".";
}

std::string TempName(std::string_view name) {
  uint32_t random = 0;
  if (::getrandom(&random, sizeof random, 0) != sizeof random) random = static_cast<uint32_t>(::getpid()) * 2654435761u;
  char tail[32];
  std::snprintf(tail, sizeof tail, "%d-%08x", static_cast<int>(::getpid()), random);
  return TempPrefix(name) + tail + std::string(kTempSuffix);
}

// The process id in a temporary name of `prefix`, or 0 when it is none.
pid_t TempOwner(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix) || !entry.ends_with(kTempSuffix)) return 0;
  entry.remove_prefix(prefix.size());
  entry.remove_suffix(kTempSuffix.size());
  const size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || entry.size() - dash - 1 != 8) return 0;
  pid_t pid = 0;
  for (char c : entry.substr(0, dash)) {
    if (c < '0' || c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Removes what killed runs of this user left of the same file: temporary
// names whose process is gone.
void RemoveStrays(int folder_fd, std::string_view name) {
  const std::string prefix = TempPrefix(name);
  ForEachEntryAt(folder_fd, [&](const char* entry) {
    const pid_t pid = TempOwner(entry, prefix);
    if (pid <= 0 || pid == ::getpid()) return true;
    struct stat st;
    if (::fstatat(folder_fd, entry, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid()) {
      return true;
    }
    if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlinkat(folder_fd, entry, 0);
    return true;
  });
}

uint16_t Refuse(std::string_view reason, uint16_t error) {
  NoteFailure(reason);
  return error;
}

// An unnamed file can be named later through its descriptor: with
// AT_EMPTY_PATH (privileged) or through /proc.
bool UnnamedFilesCanBeNamed() { return ::geteuid() == 0 || ::access("/proc/self/fd", X_OK) == 0; }

}  // namespace

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : place_(std::move(other.place_)),
      checks_(std::move(other.checks_)),
      fd_(other.fd_),
      temp_name_(std::move(other.temp_name_)),
      cleanup_slot_(other.cleanup_slot_),
      error_(other.error_),
      replaces_file_(other.replaces_file_),
      new_file_mode_(other.new_file_mode_) {
  other.fd_ = -1;
  other.cleanup_slot_ = -1;
  other.temp_name_.clear();
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
  if (this != &other) {
    Discard();
    place_ = std::move(other.place_);
    checks_ = std::move(other.checks_);
    fd_ = other.fd_;
    temp_name_ = std::move(other.temp_name_);
    cleanup_slot_ = other.cleanup_slot_;
    error_ = other.error_;
    replaces_file_ = other.replaces_file_;
    new_file_mode_ = other.new_file_mode_;
    other.fd_ = -1;
    other.cleanup_slot_ = -1;
    other.temp_name_.clear();
  }
  return *this;
}

ReplacementFile::~ReplacementFile() { Discard(); }

uint16_t ReplacementFile::CheckPlace() const {
  const int folder = place_.FolderFd();
  const char* name = place_.Name().c_str();
  struct stat entry;
  if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return DosErrorNoted(errno);
    if (checks_.must_be) return Refuse("the file was removed during the run", dos_error::kFileNotFound);
    return dos_error::kNone;
  }
  if (S_ISDIR(entry.st_mode)) return DosErrorNoted(EISDIR);
  if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) return Refuse("not a regular file", dos_error::kAccessDenied);
  if (checks_.must_be && (!S_ISREG(entry.st_mode) || !IdentityFromStat(entry).SameVersion(*checks_.must_be))) {
    return Refuse("the file was replaced during the run", dos_error::kAccessDenied);
  }
  // What the name stands for: the entry itself, or where its link leads.
  struct stat target = entry;
  if (!S_ISLNK(entry.st_mode) || ::fstatat(folder, name, &target, 0) == 0) {
    for (const FileIdentity& input : checks_.inputs) {
      if (IdentityFromStat(target) == input) return Refuse("the same file as an input", dos_error::kSharingViolation);
    }
  }
  if (S_ISLNK(entry.st_mode)) return dos_error::kNone;  // the link is replaced, its target left alone
  if ((entry.st_mode & S_IWUSR) == 0) return Refuse("read-only", dos_error::kAccessDenied);
  if (::faccessat(folder, name, W_OK, AT_EACCESS) != 0) return DosErrorNoted(errno);
  return dos_error::kNone;
}

std::optional<ReplacementFile> ReplacementFile::Create(FilePlace place, const ReplaceChecks& checks, uint16_t* error) {
  const auto fail = [error](uint16_t code) -> std::optional<ReplacementFile> {
    if (error) *error = code;
    return std::nullopt;
  };
  if (!place.IsOpen()) return fail(Refuse("no folder", dos_error::kPathNotFound));
  ReplacementFile file;
  file.place_ = std::move(place);
  file.checks_ = checks;
  if (const uint16_t refused = file.CheckPlace(); refused != dos_error::kNone) return fail(refused);

  const int folder = file.place_.FolderFd();
  RemoveStrays(folder, file.place_.Name());
  if (UnnamedFilesCanBeNamed()) {
    file.fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file.fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(DosErrorNoted(errno));
  }
  if (file.fd_ < 0) {
    for (int attempt = 0; attempt < 16 && file.fd_ < 0; ++attempt) {
      std::string temp = TempName(file.place_.Name());
      file.cleanup_slot_ = HoldTempName(folder, temp);
      file.fd_ = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (file.fd_ >= 0) {
        file.temp_name_ = std::move(temp);
      } else {
        ReleaseTempName(file.cleanup_slot_);
        if (errno != EEXIST) return fail(DosErrorNoted(errno));
      }
    }
    if (file.fd_ < 0) return fail(DosErrorNoted(EEXIST));
  }

  struct stat old;
  if (::fstatat(folder, file.place_.Name().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
    file.replaces_file_ = true;
    // The owner where the user may give it (root), else the group where the
    // user is in it, else neither (the new file is the user's, as any file
    // the user creates); the mode only as far as they were kept.
    const bool owner_kept = ::fchown(file.fd_, old.st_uid, old.st_gid) == 0;
    const bool group_kept = owner_kept || ::fchown(file.fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
    const mode_t kept_bits = owner_kept ? 07777 : group_kept ? 0777 : 0707;
    if (::fchmod(file.fd_, old.st_mode & kept_bits) != 0) return fail(DosErrorNoted(errno));
  }
  if (error) *error = dos_error::kNone;
  return file;
}

std::optional<ReplacementFile> ReplacementFile::Create(std::string_view dos_path, const ReplaceChecks& checks,
                                                       uint16_t* error) {
  std::optional<FilePlace> place = FilePlace::Of(dos_path, NameRule::NewName, error);
  if (!place) return std::nullopt;
  return Create(std::move(*place), checks, error);
}

uint16_t ReplacementFile::Write(std::span<const uint8_t> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

uint16_t ReplacementFile::Write(std::string_view bytes) {
  if (error_ != dos_error::kNone) return error_;
  if (fd_ < 0) return error_ = dos_error::kInvalidHandle;
  return error_ = DosErrorOfWrite(WriteAll(fd_, bytes), true);
}

void ReplacementFile::SetNewFileMode(uint16_t permission_bits) { new_file_mode_ = permission_bits & 0777; }

uint16_t ReplacementFile::GiveName() {
  const int folder = place_.FolderFd();
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temp = TempName(place_.Name());
    cleanup_slot_ = HoldTempName(folder, temp);
    int linked = ::linkat(fd_, "", folder, temp.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && errno != EEXIST) {
      const std::string by_proc = "/proc/self/fd/" + std::to_string(fd_);
      linked = ::linkat(AT_FDCWD, by_proc.c_str(), folder, temp.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked == 0) {
      temp_name_ = std::move(temp);
      return dos_error::kNone;
    }
    const int err = errno;
    ReleaseTempName(cleanup_slot_);
    if (err != EEXIST) return DosErrorNoted(err);
  }
  return DosErrorNoted(EEXIST);
}

uint16_t ReplacementFile::Commit() {
  if (fd_ < 0) return error_ != dos_error::kNone ? error_ : dos_error::kInvalidHandle;
  if (error_ == dos_error::kNone && ::fsync(fd_) != 0) error_ = DosErrorNoted(errno);
  // The place is checked again: a name that now stands for another file
  // than the one that was read is not replaced.
  if (error_ == dos_error::kNone) error_ = CheckPlace();
  if (error_ == dos_error::kNone && new_file_mode_ && !replaces_file_) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, *new_file_mode_ & ~mask) != 0) error_ = DosErrorNoted(errno);
  }
  if (error_ == dos_error::kNone && Unnamed()) error_ = GiveName();
  const int folder = place_.FolderFd();
  if (error_ == dos_error::kNone &&
      ::renameat(folder, temp_name_.c_str(), folder, place_.Name().c_str()) != 0) {
    error_ = DosErrorNoted(errno);
  }
  if (error_ != dos_error::kNone) {
    Discard();
    return error_;
  }
  temp_name_.clear();
  ReleaseTempName(cleanup_slot_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) error_ = DosErrorNoted(errno);
  ::fsync(folder);  // the rename itself on disk; a folder opened only as a place cannot
  return error_;
}

void ReplacementFile::Discard() {
  if (!temp_name_.empty()) ::unlinkat(place_.FolderFd(), temp_name_.c_str(), 0);
  temp_name_.clear();
  ReleaseTempName(cleanup_slot_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

uint16_t ReplaceFileWith(FilePlace place, const ReplaceChecks& checks, std::span<const uint8_t> bytes,
                         WriteStage* failed_stage) {
  uint16_t error = dos_error::kNone;
  std::optional<ReplacementFile> file = ReplacementFile::Create(std::move(place), checks, &error);
  if (!file) {
    if (failed_stage) *failed_stage = WriteStage::Create;
    return error;
  }
  file->Write(bytes);
  error = file->Commit();
  if (error != dos_error::kNone && failed_stage) *failed_stage = WriteStage::Write;
  return error;
}

}  // namespace platform
