#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/walk/dir_search.h"
#include "tests/support/temp_tree.h"

namespace platform {
namespace {

using testing::TempTree;

std::vector<std::string> Names(const DirListing& listing) {
  std::vector<std::string> names;
  DirSearch search;
  for (uint16_t rc = search.First(listing, 63); rc == dos_error::kNone; rc = search.Next()) {
    if (search.Found().name != "." && search.Found().name != "..") names.push_back(search.FoundDiskName());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ".." is the parent of where the path has led, a link followed: "link/.."
// is the parent of the link's target, never the folder holding the link.
TEST(WalkTop, DotDotIsTheKernelsParent) {
  TempTree t;
  t.Dir("here");
  t.File("here/in-here", 1);
  t.Dir("far");
  t.Dir("far/away");
  t.File("far/in-far", 1);
  t.Link("here/link", t.Path("far/away"));
  struct Case {
    std::string typed;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {t.Path("here/link/.."), {"away", "in-far"}},
      {t.Path("here/link/../away/.."), {"away", "in-far"}},
      {t.Path("here/link/../../here"), {"in-here", "link"}},
      {t.Path("far/away/.."), {"away", "in-far"}},
      {t.Path("here/./link/.."), {"away", "in-far"}},
  };
  for (const Case& c : cases) {
    DirListing listing = DirListing::Read(c.typed, nullptr, {.follow_top_link = true});
    ASSERT_TRUE(listing.IsOpen()) << c.typed;
    EXPECT_EQ(Names(listing), c.names) << c.typed;
  }
}

// A top that cannot be read says why, and whether something is there.
TEST(WalkTop, AFailedTopTellsWhyAndWhetherSomethingIsThere) {
  TempTree t;
  t.File("file", 1);
  t.Dir("dir");
  t.Link("link", t.Path("dir"));
  struct Case {
    std::string typed;
    int reason;
    bool exists;
  };
  const Case cases[] = {
      {t.Path("missing"), ENOENT, false},
      {t.Path("missing/below"), ENOENT, false},
      {t.Path("file"), ENOTDIR, true},
      {t.Path("file/below"), ENOTDIR, false},
      {t.Path("link"), ENOTDIR, true},  // not followed: a link is no directory
  };
  for (const Case& c : cases) {
    TopFailure failure;
    DirListing listing = DirListing::Read(c.typed, nullptr, {}, &failure);
    EXPECT_FALSE(listing.IsOpen()) << c.typed;
    EXPECT_EQ(failure.reason, c.reason) << c.typed << ": " << FailureText(failure.reason);
    EXPECT_EQ(failure.exists, c.exists) << c.typed;
  }
}

}  // namespace
}  // namespace platform
