#include "treetools/dir_purge.h"

#include <string>
#include <string_view>

#include "platform/walk/dir_search.h"
#include "platform/walk/failure_reason.h"
#include "platform/walk/queued_removals.h"
#include "platform/dos/dos_directories.h"
#include "platform/process/notice.h"
#include "platform/dos/dos_path.h"
#include "platform/terminal/console.h"
#include "platform/terminal/type_ahead.h"
#include "shared/clock.h"
#include "shared/command_words.h"
#include "shared/format.h"
#include "treetools/failure_report.h"
#include "treetools/purge_dry_run.h"
#include "treetools/tree_report.h"
#include "treetools/tree_walk.h"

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

// Empties the tree below `top` (shown as `shown`, ending in "\"): the
// subdirectories' contents first, depth first, then every entry of each
// directory: its files and links are deleted and its emptied subdirectories
// removed by the workers. A directory is made writable to be emptied; a
// file's mode is never changed (it may be shared with a file outside the
// tree through a hard link). What could not be read stays, and so does a
// directory that a file system is mounted on.
void EmptyTree(platform::DirListing top, const std::string& shown, FailureReport& report) {
  TreeWalk walk(shown);
  auto enter = [&walk](platform::DirListing listing) {
    WritePath(attribute::kLightGrey, StripTrailingBackslash(walk.Path()));
    WriteLine(attribute::kLightGrey, "");
    walk.Enter(std::move(listing));
  };
  enter(std::move(top));
  while (!walk.Done()) {
    report.ShowNew();
    WalkLevel& level = walk.Current();
    if (!level.Step(kEveryEntry)) {
      if (level.pass == 0) {
        level.NextPass();
      } else {
        walk.Leave();
      }
      continue;
    }
    const platform::FileInfo& entry = level.search.Found();
    if (level.pass == 0) {
      if (!IsSubdirectory(entry)) continue;
      int reason = platform::failure::kNone;
      platform::DirListing subdirectory = level.search.ReadFoundDirectory(nullptr, &reason);
      if (reason == platform::failure::kMountPoint) continue;  // left alone; its removal is refused
      walk.FoundPath();
      enter(std::move(subdirectory));
    } else if (entry.name == ".") {
      (void)level.search.SetFoundAttributes(attr::kArchive);
    } else if ((entry.attributes & attr::kDirectory) == 0) {
      level.search.QueueEraseFound();
    } else if (IsSubdirectory(entry)) {
      level.search.QueueRemoveFoundDirectory();
    }
  }
}

// The top path as shown: the argument as a full path with "\" appended,
// every directory named exactly as it is on disk.
std::string TopPathOf(const std::string& argument) {
  auto full = platform::ExpandPath(argument, nullptr, platform::NameRule::Exact);
  return (full ? full->dos : argument) + "\\";
}

// The dry run: the walk and the summary of a removal, in words of its own,
// with what would stay named; nothing changes. Exit code 0 when everything
// would go.
int DryRun(platform::DirListing listing, const std::string& top, const std::string& typed) {
  BeginWalkOutput();
  WriteRule();
  FailureReport report("would not remove ", "more entries would not be removed", NamedRoot(typed));
  const DryRunOutcome outcome = DryRunTree(std::move(listing), top, report);
  report.ShowRest();
  if (platform::KeyWaiting()) WriteTerminated();
  WriteRule();
  WriteSummary(outcome.would_go, "Would be killed", shared::ElapsedSeconds(kStartTimer));
  EndWalkOutput();
  if (platform::KeyWaiting()) (void)platform::TakeKey();
  return outcome.everything ? 0 : 1;
}

}  // namespace

int RunDirPurge(std::span<const platform::CommandWord> words, std::istream& replies, bool dry_run) {
  platform::ConsoleWrite("\r\n\n");
  platform::ConsoleWriteLine(kBanner);
  if (words.empty()) {
    Write(attribute::kLightGrey, "\r\n\n");
    WriteLine(attribute::kLightGrey, kDirPurgeSyntax);
    return 0;
  }
  shared::StampTimer(kStartTimer);
  // Every refusal leaves the top there: exit code 1.
  // An empty argument (an unset variable in a script) names no tree.
  const std::string& typed = words[0].bytes;
  if (typed.empty()) {
    platform::ConsoleWriteLine("Path not found: ");
    return 1;
  }
  // As rm does: "d/." and "d/.." are d and its parent under other names.
  const platform::DosPathParts parts = platform::SplitDosPath(typed);
  if ((parts.components.empty() && !parts.absolute) ||
      (!parts.components.empty() && (parts.components.back() == "." || parts.components.back() == ".."))) {
    platform::Notice(platform::NoticeText{.before = "refusing to kill '.' or '..': ", .name = typed});
    return 1;
  }

  uint16_t error = 0;
  platform::TopFailure failure;
  // Opened from the working directory, every directory named exactly, a
  // link refused; a dry run leaves even the access times as they were.
  platform::DirListing listing =
      platform::DirListing::Read(typed, &error, {.top_names = platform::NameRule::Exact, .keep_access_times = dry_run},
                                 &failure);
  std::string top = KernelShownPath(typed, listing);
  if (top.empty()) top = TopPathOf(typed);
  if (!listing.IsOpen() && failure.exists) {
    const std::string reason = ": " + std::string(platform::FailureText(failure.reason));
    platform::Notice(platform::NoticeText{.before = "cannot read ", .name = NamedRoot(typed), .after = reason});
    return 1;
  }
  platform::DirSearch probe;
  uint16_t probe_rc = probe.First(listing, kEveryEntry);
  if (probe_rc != 0 && probe_rc != platform::dos_error::kNoMoreFiles) {
    platform::ConsoleWriteNamedLine("Path not found: ", top);
    return 0;
  }
  if (listing.IsRoot()) {
    platform::ConsoleWriteNamedLine(kRootRefused, StripTrailingBackslash(top));
    return 1;
  }
  bool asked_off = words.size() > 1 && shared::UpCaseCommandWord(words[1]) == "DO_NOT_ASK";
  if (dry_run) return DryRun(std::move(listing), top, typed);
  if (probe_rc == 0 && !asked_off) {
    platform::ConsoleWriteNamedLine("", top);
    platform::ConsoleWrite(kQuestion);
    platform::ConsoleFlush();
    std::string reply;
    std::getline(replies, reply);
    platform::ConsoleWriteReply(reply);
    if (reply.empty() || (reply[0] != 'Y' && reply[0] != 'y')) return 0;
  }

  BeginWalkOutput();
  WriteRule();
  FailureReport report("cannot remove ", "more entries not removed", NamedRoot(words[0].bytes));
  platform::SetRemovalFailureHook(
      [&report](const platform::RemovalFailure& removal) { report.Add(removal.path, removal.reason); });
  EmptyTree(listing, top, report);
  platform::FinishQueuedRemovals();
  bool top_removed = false;
  if (!platform::KeyWaiting()) {
    listing.LeaveIfInside();
    int reason = platform::failure::kNone;
    top_removed = listing.RemoveSelf(&reason) == platform::dos_error::kNone;
    if (!top_removed && reason != platform::failure::kKeptEntries) report.Add("", reason);
  }
  platform::SetRemovalFailureHook(nullptr);
  report.ShowRest();
  if (platform::KeyWaiting()) WriteTerminated();
  WriteRule();
  const platform::RemovalTally removed = platform::QueuedRemovalsDone();
  const TreeTotals totals{removed.directories + (top_removed ? 1 : 0), removed.files, removed.bytes};
  WriteSummary(totals, "Killed", shared::ElapsedSeconds(kStartTimer));
  EndWalkOutput();
  if (platform::KeyWaiting()) (void)platform::TakeKey();
  // The tree, or part of it, is still there.
  return top_removed ? 0 : 1;
}

}  // namespace treetools
