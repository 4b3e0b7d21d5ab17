#include "treetools/dir_purge.h"

#include <string>
#include <string_view>

#include "platform/dos/dir_search.h"
#include "platform/dos/dos_directories.h"
#include "platform/terminal/console.h"
#include "platform/terminal/type_ahead.h"
#include "shared/clock.h"
#include "shared/command_words.h"
#include "shared/format.h"
#include "treetools/tree_report.h"

namespace treetools {

namespace {

namespace attr = platform::attr;
using shared::StripTrailingBackslash;

// The clock timer of the start mark.
constexpr uint8_t kStartTimer = 0;

// Read-only, hidden, system, volume label, directory, archive: every entry.
constexpr uint8_t kEveryEntry = 63;

constexpr std::string_view kBanner = "DIRPURGE, Another freeware internal VANTOREL utility";
constexpr std::string_view kQuestion = "Maybe it's a special branch, are you sure you want to KILL (y/n): ";
constexpr std::string_view kRootRefused = "The root directory is never killed: ";

bool IsSubdirectory(const platform::FileInfo& entry) {
  return (entry.attributes & attr::kDirectory) != 0 && entry.name != "." && entry.name != "..";
}

class TreeRemover {
 public:
  const TreeTotals& Totals() const { return totals_; }

  // Empties the directory `path` (ending in "\"), read as `listing`: the
  // subdirectories' contents first, depth first, then every entry of its
  // own. A listing that could not be read leaves the directory as it is.
  // Counters tell what was attempted; a failed deletion is still counted.
  void RemoveTree(const platform::DirListing& listing, const std::string& path) {
    ++totals_.directories;
    WritePath(attribute::kLightGrey, StripTrailingBackslash(path));
    WriteLine(attribute::kLightGrey, "");

    platform::DirSearch search;
    for (uint16_t rc = search.First(listing, kEveryEntry); rc == 0 && KeepWalking(); rc = search.Next()) {
      const platform::FileInfo& entry = search.Found();
      if (IsSubdirectory(entry)) RemoveTree(search.ReadFoundDirectory(), path + entry.name + "\\");
    }

    // "." comes first: clearing its read-only bit makes the directory
    // writable before anything in it is deleted.
    for (uint16_t rc = search.First(listing, kEveryEntry); rc == 0 && KeepWalking(); rc = search.Next()) {
      const platform::FileInfo& entry = search.Found();
      (void)search.SetFoundAttributes(attr::kArchive);
      if ((entry.attributes & attr::kDirectory) == 0) {
        totals_.bytes += entry.size;
        ++totals_.files;
        search.QueueEraseFound();
      } else if (IsSubdirectory(entry)) {
        (void)search.RemoveFoundDirectory();
      }
    }
  }

 private:
  TreeTotals totals_;
};

// The top path: the argument as a full path with "\" appended, as shown,
// and the directory on disk. A tree is removed only when its path names
// every directory exactly as it is on disk.
struct TopPath {
  std::string shown;
  std::string linux;
  bool found = false;
};

TopPath TopPathOf(const std::string& argument) {
  auto full = platform::ExpandPath(argument, nullptr, platform::NameRule::Exact);
  if (!full) return {argument + "\\", "", false};
  return {full->dos + "\\", full->linux, full->found};
}

bool IsAtOrBelow(const std::string& directory, const std::string& top) {
  return (directory + "\\").starts_with(top);
}

// The run's own directory must not stay inside the removed tree.
void LeaveTree(const TopPath& top) {
  auto here = platform::CurrentDirectory();
  if (!here || !IsAtOrBelow(*here, top.shown)) return;
  (void)platform::ChangeDirectory(top.linux);
  (void)platform::ChangeDirectory("..");
}

}  // namespace

int RunDirPurge(std::span<const platform::CommandWord> words, std::istream& replies) {
  platform::ConsoleWrite("\r\n\n");
  platform::ConsoleWriteLine(kBanner);
  if (words.empty()) {
    Write(attribute::kLightGrey, "\r\n\n");
    WriteLine(attribute::kLightGrey, kDirPurgeSyntax);
    return 0;
  }
  shared::StampTimer(kStartTimer);
  // An empty argument (an unset variable in a script) names no tree.
  if (words[0].bytes.empty()) {
    platform::ConsoleWriteLine("Path not found: ");
    return 0;
  }
  const TopPath top_path = TopPathOf(words[0].bytes);
  const std::string& top = top_path.shown;

  uint16_t error = 0;
  platform::DirListing listing;
  if (top_path.found) listing = platform::DirListing::Read(top_path.linux, &error);
  platform::DirSearch probe;
  uint16_t probe_rc = probe.First(listing, kEveryEntry);
  if (probe_rc != 0 && probe_rc != platform::dos_error::kNoMoreFiles) {
    platform::ConsoleWriteNamedLine("Path not found: ", top);
    return 0;
  }
  if (listing.IsRoot()) {
    platform::ConsoleWriteNamedLine(kRootRefused, StripTrailingBackslash(top));
    return 0;
  }
  bool asked_off = words.size() > 1 && shared::UpCaseCommandWord(words[1]) == "DO_NOT_ASK";
  if (probe_rc == 0 && !asked_off) {
    platform::ConsoleWriteNamedLine("", top);
    platform::ConsoleWrite(kQuestion);
    platform::ConsoleFlush();
    std::string reply;
    std::getline(replies, reply);
    if (reply.empty() || (reply[0] != 'Y' && reply[0] != 'y')) return 0;
  }

  BeginWalkOutput();
  WriteRule();
  TreeRemover remover;
  remover.RemoveTree(listing, top);
  platform::FinishQueuedErasures();
  if (!platform::KeyWaiting()) {
    LeaveTree(top_path);
    (void)platform::RemoveDirectory(top_path.linux);
  }
  if (platform::KeyWaiting()) WriteTerminated();
  WriteRule();
  WriteSummary(remover.Totals(), "Killed", shared::ElapsedSeconds(kStartTimer));
  EndWalkOutput();
  if (platform::KeyWaiting()) (void)platform::TakeKey();
  return 0;
}

}  // namespace treetools
