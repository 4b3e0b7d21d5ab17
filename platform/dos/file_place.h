#pragma once
// A file's place: its folder, opened once, and its name in that folder.
// Every later step on the file (reading it, checking it, replacing it) works
// relative to the open folder, so a folder or a name that is swapped during
// the run cannot lead the step anywhere else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace platform {

class FilePlace {
 public:
  FilePlace() = default;
  FilePlace(FilePlace&& other) noexcept;
  FilePlace& operator=(FilePlace&& other) noexcept;
  FilePlace(const FilePlace&) = delete;
  FilePlace& operator=(const FilePlace&) = delete;
  ~FilePlace();

  // The place that a DOS path names: the folder found by the rules of
  // dos_path.h, and in it the entry that the last component names under
  // `rule` (Find: the entry found, or the name as given when there is none;
  // NewName and Exact: the name as given). A path that names a folder
  // ("", "C:", "DIR\..") is no place for a file.
  static std::optional<FilePlace> Of(std::string_view dos_path, NameRule rule, uint16_t* error);

  // The place itself when its name is no link; where the link leads when
  // it may be followed: a link of the user's own, or one that the folder's
  // owner made in a folder that only that owner can change. Any other link
  // is refused (access denied), so no one else can point the name at a
  // file of this user's. Resolved once, link by link.
  std::optional<FilePlace> Followed(uint16_t* error) const;
  // One link on: where the link that is this place leads, when it may be
  // followed as above; nullopt with the error otherwise.
  std::optional<FilePlace> LinkTarget(uint16_t* error) const;

  bool IsOpen() const { return folder_fd_ >= 0; }
  int FolderFd() const { return folder_fd_; }
  // The name in the folder, as on disk (or as given, for a new file).
  const std::string& Name() const { return name_; }

  // Opens the file for reading when it is a regular file; a link, FIFO,
  // device or folder is refused at once (access denied).
  DosFile OpenRegular(uint16_t* error) const;
  // Opens for reading whatever the name stands for, through links; a
  // folder is refused (access denied).
  DosFile OpenForReading(uint16_t* error) const;

 private:
  FilePlace(int folder_fd, std::string name) : folder_fd_(folder_fd), name_(std::move(name)) {}
  // The place of a Linux path (as a link holds it) seen from `base_fd`.
  static std::optional<FilePlace> OfLinkTarget(int base_fd, std::string_view target, uint16_t* error);

  int folder_fd_ = -1;
  std::string name_;
};

}  // namespace platform
