#pragma once
// dt's scan in ncdu's JSON export format, version 1.0 (what `ncdu -f` and
// `gdu -f` read), written as the walk goes, so that memory stays bounded
// by the widest folder and the depth. The folders and the files that dt
// counts, with their apparent sizes (dt reads no other: the disk usage is
// given as the same figure; a folder's own size, which dt does not count,
// as 0). A folder is an array, its own object first, then its files, then
// its subfolders:
//
//   [1,0,{"progname":"dt","progver":"1.0.0","timestamp":1767139200},
//   [{"name":"/tmp/t","asize":0,"dsize":0},
//   {"name":"a.txt","asize":100,"dsize":100},
//   [{"name":"closed","asize":0,"dsize":0,"read_error":true}],
//   {"name":"mnt","asize":0,"dsize":0,"excluded":"otherfs"},
//   [{"name":"sub","asize":0,"dsize":0},
//   {"name":"link","asize":12,"dsize":12,"notreg":true}]]]
//
// A name is its bytes on disk in a JSON string: '"', '\', control bytes and
// C1 controls in UTF-8 escaped (so that none reaches a terminal as a
// control), the rest as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/walk/walk_export.h"

namespace treetools {

class ScanExport {
 public:
  enum class Folder { Read, ReadError, OtherFileSystem };

  explicit ScanExport(platform::WalkExport out);

  // A folder, the top first (named by its absolute path): its files and
  // subfolders follow until EndFolder. One that was not read (ReadError,
  // OtherFileSystem) has none and needs no EndFolder.
  void BeginFolder(std::string_view name, Folder state);
  void EndFolder();
  void File(std::string_view name, uint64_t size, bool regular, bool read_error);
  // Ends the folders still open and the export; the first error of the
  // whole export.
  uint16_t Finish();

 private:
  void Name(std::string_view name);

  platform::WalkExport out_;
  std::string text_;  // the record being made
  size_t open_folders_ = 0;
};

}  // namespace treetools
