/*
 * Checks directory searches and queued removals against real temporary trees, comparing what a
 * search lists, and what is left on disk afterwards, with what was created. The listing tests
 * gather results through `Search`; the deleting tests drive a DirSearch by hand. Those let the
 * search go out of scope first, which hands over its last batch, then call FinishQueuedRemovals,
 * and only then look at the disk, the tallies or the reported failures. Tallies belong to the
 * whole process, so they are compared as differences from a value taken before the walk.
 */
#include "platform/walk/dir_search.h"
#include "platform/walk/queued_removals.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_tree.h"

namespace platform {
namespace {

using testing::TempTree;

// Reader and deleter threads whatever the machine's load, so that the tests
// go through the readahead and the queued deletions.
const bool kWorkersForced = setenv("VANTOREL_WALK_WORKERS", "4", 0) == 0;

// A copy of one search result, which stays valid after the search has moved on to the next entry.
struct Found {
  std::string name;
  uint8_t attributes;
  uint64_t size;
};

// Collects matches in the order the search gives them. Any code other than kNone ends the loop, so
// an error looks like the end of the listing and gives a short or empty result.
std::vector<Found> Search(const DirListing& listing, uint8_t mask) {
  std::vector<Found> found;
  DirSearch search;
  for (uint16_t rc = search.First(listing, mask); rc == dos_error::kNone; rc = search.Next()) {
    found.push_back({search.Found().name, search.Found().attributes, search.Found().size});
  }
  return found;
}

// Sorted by bytes, because the order of a directory's entries depends on the file system.
std::vector<std::string> SortedNames(const std::vector<Found>& found) {
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.name);
  std::sort(names.begin(), names.end());
  return names;
}

// One entry of every kind that the attributes tell apart.
void MakeEveryKind(const TempTree& t) {
  // Kind, mode and leading dot vary separately, so that each attribute can be traced to its cause.
  // The link targets are 4 and 3 bytes long, which are the sizes expected of the links.
  t.File("plain.txt", 10);
  t.File("ro.txt", 5, 0444);
  t.File(".hidden", 7);
  t.Dir("sub");
  t.Dir(".hdir");
  t.Fifo("pipe");
  t.Link("link", "/etc");
  t.Link(".hlink", "sub");
}

TEST(DirSearch, AttributesFollowTypeModeAndName) {
  TempTree t;
  MakeEveryKind(t);
  uint16_t error = 0;
  DirListing listing = DirListing::Read(t.Root(), &error);
  ASSERT_TRUE(listing.IsOpen()) << error;
  auto all = Search(listing, 63);
  // Stops the test here if the two entries indexed below are not there.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0].name, ".");
  EXPECT_EQ(all[1].name, "..");

  struct Case {
    const char* name;
    uint8_t attributes;
    uint64_t size;
  };
  const Case cases[] = {
      // name        attributes                              size
      {".",          attr::kDirectory,                       0},
      {"..",         attr::kDirectory,                       0},
      {"plain.txt",  attr::kArchive,                         10},
      {"ro.txt",     attr::kArchive | attr::kReadOnly,       5},
      {".hidden",    attr::kArchive | attr::kHidden,         7},
      {"sub",        attr::kDirectory,                       0},
      {".hdir",      attr::kDirectory | attr::kHidden,       0},
      {"pipe",       attr::kSystem,                          0},
      {"link",       0,                                      4},  // its own size: "/etc"
      {".hlink",     attr::kHidden,                          3},
  };
  // Equal counts, with each expected name found below, also rule out extra entries: eight were
  // created, and "." and ".." make ten.
  ASSERT_EQ(all.size(), std::size(cases));
  for (const Case& c : cases) {
    auto it = std::find_if(all.begin(), all.end(), [&](const Found& f) { return f.name == c.name; });
    ASSERT_NE(it, all.end()) << c.name;
    EXPECT_EQ(it->attributes, c.attributes) << c.name;
    EXPECT_EQ(it->size, c.size) << c.name;
  }
}

// Hidden, system and directory entries appear only when the mask has their bit, while read-only
// and archive files and the plain link appear even for mask 0. An entry with two such bits needs
// both: ".hdir" is missing under kHidden alone and under kDirectory alone, and comes with 63.
TEST(DirSearch, MaskSelectsAsDosDoes) {
  TempTree t;
  MakeEveryKind(t);
  DirListing listing = DirListing::Read(t.Root());
  struct Case {
    uint8_t mask;
    std::vector<std::string> names;  // sorted
  };
  const Case cases[] = {
      {0, {"link", "plain.txt", "ro.txt"}},
      {attr::kArchive, {"link", "plain.txt", "ro.txt"}},
      {attr::kHidden, {".hidden", ".hlink", "link", "plain.txt", "ro.txt"}},
      {attr::kSystem, {"link", "pipe", "plain.txt", "ro.txt"}},
      {attr::kDirectory, {".", "..", "link", "plain.txt", "ro.txt", "sub"}},
      {63, {".", "..", ".hdir", ".hidden", ".hlink", "link", "pipe", "plain.txt", "ro.txt", "sub"}},
  };
  // The mask is printed as an int because a uint8_t would be streamed as a character.
  for (const Case& c : cases) EXPECT_EQ(SortedNames(Search(listing, c.mask)), c.names) << int(c.mask);
}

TEST(DirSearch, MissingEmptyAndRootDirectories) {
  TempTree t;
  t.Dir("empty");
  uint16_t error = 0;
  DirListing missing = DirListing::Read(t.Path("nothing"), &error);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(error, dos_error::kPathNotFound);
  DirSearch search;
  // Searching a listing that did not open gives the same error as reading it did.
  EXPECT_EQ(search.First(missing, 63), dos_error::kPathNotFound);

  DirListing empty = DirListing::Read(t.Path("empty"));
  EXPECT_EQ(search.First(empty, 63), dos_error::kNone);  // "."
  // Without the directory bit "." and ".." do not match, so an empty directory has nothing to
  // give.
  EXPECT_EQ(search.First(empty, 0), dos_error::kNoMoreFiles);
  EXPECT_FALSE(empty.IsRoot());

  DirListing root = DirListing::Read("C:\\");
  EXPECT_TRUE(root.IsRoot());
  // A root's listing does not begin with ".", unlike that of the other directories; `front` needs
  // the root to hold at least one entry.
  EXPECT_NE(Search(root, 63).front().name, ".");
}

// A directory wider than one read of the system gives every entry once, in
// the order a plain reading gives.
TEST(DirSearch, WideDirectoryKeepsEveryEntryInOrder) {
  TempTree t;
  // Suffixes run from 10000 to 13999, so each name has 32 + 1 + 5 = 38 bytes, and 4000 of them
  // make 152,000 bytes of names alone.
  for (int i = 0; i < 4000; ++i) t.File(std::string(32, 'w') + "-" + std::to_string(10000 + i), 0);
  std::vector<std::string> read;
  // If opendir fails, `read` stays empty and the size check below stops the test.
  if (DIR* d = opendir(t.Root().c_str())) {
    while (const dirent* e = readdir(d)) {
      if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..") read.push_back(e->d_name);
    }
    closedir(d);
  }
  ASSERT_EQ(read.size(), 4000u);
  std::vector<std::string> listed;
  // The kArchive mask leaves out "." and "..", which the plain reading skipped too, so the two
  // lists can be compared element by element.
  for (const Found& f : Search(DirListing::Read(t.Root()), attr::kArchive)) listed.push_back(f.name);
  EXPECT_EQ(listed, read);
}

TEST(DirSearch, LinksAreNeverFollowed) {
  TempTree outside, t;
  // The target lives in a second tree, so a deletion or mode change that went through a link would
  // show there.
  outside.File("keep", 100);
  t.Link("dirlink", outside.Root());
  t.Link("filelink", outside.Path("keep"));

  // As a top directory, a link is no directory to walk.
  EXPECT_FALSE(DirListing::Read(t.Path("dirlink")).IsOpen());

  DirListing listing = DirListing::Read(t.Root());
  {
    DirSearch search;
    for (uint16_t rc = search.First(listing, 63); rc == 0; rc = search.Next()) {
      if (search.Found().name == "." || search.Found().name == "..") continue;
      uint16_t error = 0;
      EXPECT_FALSE(search.ReadFoundDirectory(&error).IsOpen()) << search.Found().name;
      // Succeeds on a link, yet must leave the target alone; the mode check at the end of the test
      // proves that.
      EXPECT_EQ(search.SetFoundAttributes(attr::kReadOnly), dos_error::kNone);
      search.QueueEraseFound();
    }
  }  // the search hands its deletions to the workers as it ends
  FinishQueuedRemovals();
  EXPECT_FALSE(t.Exists("dirlink"));
  EXPECT_FALSE(t.Exists("filelink"));
  EXPECT_TRUE(outside.Exists("keep"));
  struct stat st;
  ASSERT_EQ(stat(outside.Path("keep").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "the target's mode must stay";
}

TEST(DirSearch, NamesAreNeverParsedAsPaths) {
  TempTree parent;
  parent.Dir("tree");
  parent.File("victim", 1);
  // The file's name is `..\victim`, with a real backslash. Taken as a path from "tree" it would
  // mean the "victim" beside it, so deleting the wrong file would be noticed.
  parent.File("tree/..\\victim", 1);
  DirListing listing = DirListing::Read(parent.Path("tree"));
  const RemovalTally before = QueuedRemovalsDone();
  {
    DirSearch search;
    for (uint16_t rc = search.First(listing, 63); rc == 0; rc = search.Next()) search.QueueEraseFound();
  }
  FinishQueuedRemovals();
  // One file, although the loop also asked for "." and ".." to be erased.
  EXPECT_EQ(QueuedRemovalsDone().files - before.files, 1u);
  EXPECT_FALSE(parent.Exists("tree/..\\victim"));
  EXPECT_TRUE(parent.Exists("victim"));
  EXPECT_TRUE(parent.Exists("tree"));
}

// "." and ".." are never read, deleted or removed (not even tried: no
// failure is reported); only the attributes of "." can be set.
TEST(DirSearch, DotAndDotDotAreRefusedExceptDotsAttributes) {
  TempTree t;
  t.Dir("ro", 0555);
  std::vector<RemovalFailure> failures;
  // The hook may run on worker threads, but its calls come one at a time, and `failures` is read
  // only after FinishQueuedRemovals, so the vector needs no lock of its own.
  SetRemovalFailureHook([&](const RemovalFailure& f) { failures.push_back(f); });
  const RemovalTally before = QueuedRemovalsDone();
  DirListing listing = DirListing::Read(t.Path("ro"));
  {
    DirSearch search;
    ASSERT_EQ(search.First(listing, 63), dos_error::kNone);
    ASSERT_EQ(search.Found().name, ".");
    EXPECT_NE(search.Found().attributes & attr::kReadOnly, 0);
    EXPECT_FALSE(search.ReadFoundDirectory().IsOpen());
    search.QueueRemoveFoundDirectory();
    search.QueueEraseFound();
    // kArchive lacks the read-only bit, so setting it must give the 0555 directory its write
    // permission back.
    EXPECT_EQ(search.SetFoundAttributes(attr::kArchive), dos_error::kNone);
    struct stat st;
    ASSERT_EQ(stat(t.Path("ro").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "clearing read-only on \".\" makes the directory writable";

    ASSERT_EQ(search.Next(), dos_error::kNone);
    ASSERT_EQ(search.Found().name, "..");
    EXPECT_FALSE(search.ReadFoundDirectory().IsOpen());
    EXPECT_NE(search.SetFoundAttributes(attr::kArchive), dos_error::kNone);
    search.QueueRemoveFoundDirectory();
    search.QueueEraseFound();
  }
  FinishQueuedRemovals();
  // Takes the hook away while `failures`, to which it holds a reference, still exists.
  SetRemovalFailureHook(nullptr);
  EXPECT_TRUE(failures.empty());
  const RemovalTally after = QueuedRemovalsDone();
  EXPECT_EQ(after.files, before.files);
  EXPECT_EQ(after.directories, before.directories);
  EXPECT_TRUE(t.Exists("ro"));
  // The root is what ".." meant in this search.
  EXPECT_TRUE(t.RootExists());
}

// A wide and deep tree walked through the readahead gives what a plain
// reading of each directory gives, and queued removals empty it, each
// directory queued as soon as its own walk is done.
TEST(DirSearch, ReadaheadAndQueuedDeletionsCoverTheWholeTree) {
  // Holds also when the environment already gave a value, since setenv then leaves it alone and
  // still returns 0.
  ASSERT_TRUE(kWorkersForced);
  TempTree t;
  t.Dir("top");
  for (int i = 0; i < 150; ++i) {
    std::string d = "top/d" + std::to_string(i);
    t.Dir(d);
    t.Dir(d + "/inner");
    // Directory number i gets three files of i bytes each, so the total size can be worked out
    // below.
    for (int f = 0; f < 3; ++f) t.File(d + "/inner/f" + std::to_string(f), static_cast<size_t>(i));
  }
  uint64_t files = 0, bytes = 0, dirs = 0;
  const RemovalTally before = QueuedRemovalsDone();
  std::function<void(const DirListing&)> walk = [&](const DirListing& listing) {
    ++dirs;
    DirSearch search;
    for (uint16_t rc = search.First(listing, 63); rc == 0; rc = search.Next()) {
      const FileInfo& f = search.Found();
      if (f.name == "." || f.name == "..") continue;
      if (f.attributes & attr::kDirectory) {
        walk(search.ReadFoundDirectory());
        // The recursive call's search has ended by now, so its deletions are handed over; this
        // removal waits for those still pending, and the walk goes on without waiting.
        search.QueueRemoveFoundDirectory();
      } else {
        ++files;
        bytes += f.size;
        search.QueueEraseFound();
      }
    }
  };
  walk(DirListing::Read(t.Path("top")));
  FinishQueuedRemovals();
  // The top, 150 outer and 150 inner directories.
  EXPECT_EQ(dirs, 301u);
  EXPECT_EQ(files, 450u);
  // Three files for each size from 0 to 149: 3 * 11175 = 33525 bytes.
  EXPECT_EQ(bytes, 3u * (149u * 150u / 2u));
  const RemovalTally after = QueuedRemovalsDone();
  EXPECT_EQ(after.files - before.files, files);
  EXPECT_EQ(after.bytes - before.bytes, bytes);
  // One less than were walked, because the walk does not queue the top's own removal.
  EXPECT_EQ(after.directories - before.directories, dirs - 1);
  // rmdir succeeds only on an empty directory, so this covers entries that the walk may have
  // missed.
  EXPECT_EQ(rmdir(t.Path("top").c_str()), 0) << "the tree is empty";
}

// A file that appears in a directory after it was read keeps the directory:
// that one is named, not empty; the directories above it are not named
// again; the tally counts what went.
TEST(DirSearch, QueuedRemovalsNameWhatStaysOnce) {
  ASSERT_TRUE(kWorkersForced);
  TempTree t;
  t.Dir("top");
  t.Dir("top/a");
  t.Dir("top/a/inner");
  t.File("top/a/inner/f1", 10);
  t.Dir("top/b");
  t.File("top/b/f2", 20);
  std::vector<RemovalFailure> failures;
  SetRemovalFailureHook([&](const RemovalFailure& f) { failures.push_back(f); });
  const RemovalTally before = QueuedRemovalsDone();

  // Goes over each listing twice: the first pass descends into the subdirectories, the second
  // queues removals, so what is inside a subdirectory is queued before the subdirectory itself.
  std::function<void(const DirListing&, const std::string&)> empty = [&](const DirListing& listing,
                                                                          const std::string& path) {
    // The listing of "a/inner" is already read here, so "late" is not in it and is not queued for
    // deletion.
    if (path == "a/inner") t.File("top/a/inner/late", 1);
    DirSearch search;
    for (uint16_t rc = search.First(listing, 63); rc == 0; rc = search.Next()) {
      const FileInfo& f = search.Found();
      if (f.name == "." || f.name == "..") continue;
      if (f.attributes & attr::kDirectory) {
        empty(search.ReadFoundDirectory(), path.empty() ? f.name : path + "/" + f.name);
      }
    }
    // Calling First again starts the same search over from the beginning.
    for (uint16_t rc = search.First(listing, 63); rc == 0; rc = search.Next()) {
      const FileInfo& f = search.Found();
      if (f.name == "." || f.name == "..") continue;
      if (f.attributes & attr::kDirectory) {
        search.QueueRemoveFoundDirectory();
      } else {
        search.QueueEraseFound();
      }
    }
  };
  DirListing top = DirListing::Read(t.Path("top"));
  empty(top, "");
  FinishQueuedRemovals();
  int reason = 0;
  // Comes after FinishQueuedRemovals, when the failure has travelled up: "inner" is not empty,
  // which marks "a", whose skipped removal marks the top.
  EXPECT_NE(top.RemoveSelf(&reason), dos_error::kNone);
  EXPECT_EQ(reason, failure::kKeptEntries);
  SetRemovalFailureHook(nullptr);

  ASSERT_EQ(failures.size(), 1u);
  // The path starts below the walk's top, so "top" is not part of it.
  EXPECT_EQ(failures[0].path, "a/inner");
  EXPECT_EQ(FailureText(failures[0].reason), "Directory not empty");
  const RemovalTally after = QueuedRemovalsDone();
  // "f1" and "f2" went, 10 + 20 bytes; of the directories only "b" did, as "inner" and "a" stay.
  EXPECT_EQ(after.files - before.files, 2u);
  EXPECT_EQ(after.bytes - before.bytes, 30u);
  EXPECT_EQ(after.directories - before.directories, 1u);
  EXPECT_TRUE(t.Exists("top/a/inner/late"));
  EXPECT_FALSE(t.Exists("top/b"));
}

}  // namespace
}  // namespace platform
