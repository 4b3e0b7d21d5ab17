#include "treetools/dir_tally.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/walk/dir_search.h"
#include "platform/walk/failure_reason.h"
#include "platform/dos/dos_directories.h"
#include "platform/dos/io_failure.h"
#include "platform/terminal/type_ahead.h"
#include "shared/clock.h"
#include "shared/format.h"
#include "treetools/failure_report.h"
#include "treetools/scan_export.h"
#include "treetools/tree_report.h"
#include "treetools/tree_walk.h"
#include "treetools/wide_numbers.h"

namespace treetools {

namespace {

namespace attr = platform::attr;
using shared::StripTrailingBackslash;

// The clock timer of the start mark: stamped when the clock starts with the program.
constexpr uint8_t kStartTimer = 0;

// Archive: what DOS calls ordinary files (normal, archive, read-only).
constexpr uint8_t kOrdinaryFiles = attr::kArchive;
constexpr uint8_t kEveryEntry = 63;

constexpr std::string_view kBanner = "DIRTALLY, Another freeware internal VANTOREL utility";
constexpr std::string_view kColumns = "      DirSize Files   Path";
// The path starts in column 24, after the 20 columns of the figures.
constexpr unsigned kPathColumn = 23;

void WriteBannerAndHeader() {
  Write(attribute::kYellow, "\r\n\n");
  WriteLine(attribute::kYellow, kBanner);
  WriteLine(attribute::kYellow, kDirTallySyntax);
  const std::string bar = shared::RepeatChar(glyph::kHorizontal, 77);
  Write(attribute::kBlue, "\n\n\r");
  WriteLine(attribute::kBlue, glyph::kTopLeft + bar + glyph::kTopRight);
  Write(attribute::kBlue, std::string(1, glyph::kVertical));
  Write(attribute::kYellow, std::string(kColumns) + std::string(77 - kColumns.size(), ' '));
  WriteLine(attribute::kBlue, std::string(1, glyph::kVertical));
  WriteLine(attribute::kBlue, glyph::kBottomLeft + bar + glyph::kBottomRight);
}

// The top path: the argument with "\" appended unless it is a bare drive
// ("C:") or already ends with "\"; ".\" without an argument or with an
// empty one.
std::string TopPathOf(std::span<const platform::CommandWord> words) {
  if (words.empty() || words[0].bytes.empty()) return ".\\";
  const std::string& p = words[0].bytes;
  bool bare_drive = p.size() == 2 && p[1] == ':';
  if (bare_drive || (!p.empty() && p.back() == '\\')) return p;
  return p + "\\";
}

// The full path of the top, as shown, ending in "\".
std::string ShownPathOf(const std::string& top) {
  auto full = platform::ExpandPath(top);
  std::string shown = full ? full->dos : top;
  if (shown.empty() || shown.back() != '\\') shown += '\\';
  return shown;
}

// The finished line of a directory: its figures, then its path from column
// 24. Written once, figures first, so that a path longer than the terminal
// is wide wraps cleanly.
void WriteDirectoryLine(uint64_t bytes, uint64_t files, const std::string& shown) {
  const std::string figures = NumTextGrouped(bytes, 14) + " " + NumTextW(files, 5);
  Write(attribute::kLightGrey, figures + std::string(kPathColumn - figures.size(), ' '));
  WritePath(attribute::kLightGrey, StripTrailingBackslash(shown));
  WriteLine(attribute::kLightGrey, "");
}

class TreeLister {
 public:
  TreeLister(FailureReport& report, ScanExport* scan) : report_(report), scan_(scan) {}

  const TreeTotals& Totals() const { return totals_; }

  // One line for the top directory `shown` (a full path ending in "\"),
  // read as `top` (named `top_name` in the export), then the lines of the
  // directories below it, depth first. A directory that could not be read,
  // or that another file system is mounted on, shows 0 and 0 and has no
  // subdirectories; one that could not be read, and an entry that could
  // not be examined, are named.
  void ListTree(platform::DirListing top, const std::string& shown, const std::string& top_name) {
    TreeWalk walk(shown);
    const int top_reason = top.IsOpen() ? platform::failure::kNone : ENOENT;
    List(walk, std::move(top), top_name, top_reason);
    while (!walk.Done()) {
      report_.ShowNew();
      WalkLevel& level = walk.Current();
      if (!level.Step(kEveryEntry)) {
        walk.Leave();
        if (scan_) scan_->EndFolder();
        continue;
      }
      if (!IsSubdirectory(level.search.Found())) continue;
      walk.FoundPath();
      int reason = platform::failure::kNone;
      platform::DirListing subdirectory = level.search.ReadFoundDirectory(nullptr, &reason);
      if (reason != platform::failure::kNone && reason != platform::failure::kMountPoint) {
        report_.Add(walk.DiskPath(), reason);
      }
      List(walk, std::move(subdirectory), level.search.FoundDiskName(), reason);
    }
  }

 private:
  // The line of the directory at walk.Path(), then its subdirectories come next.
  void List(TreeWalk& walk, platform::DirListing listing, const std::string& name, int reason) {
    ++totals_.directories;
    if (scan_) {
      scan_->BeginFolder(name, listing.IsOpen()                        ? ScanExport::Folder::Read
                               : reason == platform::failure::kMountPoint ? ScanExport::Folder::OtherFileSystem
                                                                          : ScanExport::Folder::ReadError);
    }
    uint64_t bytes = 0, files = 0;
    platform::DirSearch search;
    for (uint16_t rc = search.First(listing, kOrdinaryFiles); rc == 0 && KeepWalking(); rc = search.Next()) {
      const platform::FileInfo& found = search.Found();
      bytes += found.size;
      ++files;
      const int failure = search.FoundFailure();
      if (failure != platform::failure::kNone) {
        const std::string& dir = walk.DiskPath();
        report_.Add(dir.empty() ? search.FoundDiskName() : dir + "/" + search.FoundDiskName(), failure);
      }
      if (scan_) {
        scan_->File(search.FoundDiskName(), found.size, (found.attributes & attr::kArchive) != 0,
                    failure != platform::failure::kNone);
      }
    }
    WriteDirectoryLine(bytes, files, walk.Path());
    totals_.bytes += bytes;
    totals_.files += files;
    if (listing.IsOpen()) walk.Enter(std::move(listing));
  }

  FailureReport& report_;
  ScanExport* scan_;
  TreeTotals totals_;
};

}  // namespace

int RunDirTally(std::span<const platform::CommandWord> command_words, const platform::CommandWord* export_name) {
  // Only the first word is used: the path.
  const std::span<const platform::CommandWord> path = command_words.first(command_words.empty() ? 0 : 1);
  // Opened before anything is written: an export to standard output sends
  // the listing to standard error.
  std::optional<ScanExport> scan;
  if (export_name != nullptr) {
    uint16_t error = 0;
    std::optional<platform::WalkExport> out = platform::WalkExport::Open(export_name->bytes, &error);
    if (!out) platform::IoFailure(export_name->bytes, error);
    scan.emplace(std::move(*out));
  }
  WriteBannerAndHeader();
  BeginWalkOutput();
  const std::string top = TopPathOf(path);
  FailureReport report("cannot read ", "more entries not read",
                       NamedRoot(path.empty() ? std::string() : path[0].bytes));
  TreeLister lister(report, scan ? &*scan : nullptr);
  // A top named by a link is followed, as du -H does; only the ordinary
  // files' sizes are looked at.
  const platform::WalkOptions options{.follow_top_link = true, .ordinary_files_only = true};
  platform::TopFailure failure;
  platform::DirListing listing = platform::DirListing::Read(top, nullptr, options, &failure);
  if (!listing.IsOpen()) report.Add("", failure.reason);
  std::string shown = KernelShownPath(top, listing);
  if (shown.empty()) shown = ShownPathOf(top);
  std::string top_name = listing.KernelPath();
  if (top_name.empty()) top_name = path.empty() ? "." : path[0].bytes;
  lister.ListTree(std::move(listing), shown, top_name);
  report.ShowRest();
  if (platform::KeyWaiting()) WriteTerminated();
  WriteRule();
  WriteSummary(lister.Totals(), "Searched", shared::ElapsedSeconds(kStartTimer));
  EndWalkOutput();
  if (platform::KeyWaiting()) (void)platform::TakeKey();
  if (scan) {
    if (const uint16_t error = scan->Finish(); error != platform::dos_error::kNone) {
      platform::IoFailure(export_name->bytes, error);
    }
  }
  // What could not be read is named above; the figures leave it out.
  return report.Any() ? 1 : 0;
}

}  // namespace treetools
