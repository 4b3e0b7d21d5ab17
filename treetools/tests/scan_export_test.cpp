// dt --export: the scan in ncdu's JSON format, read back by ncdu and gdu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"
#include "treetools/tests/walker_fixtures.h"

namespace treetools {
namespace {

using platform::testing::TempTree;
using support::RunProgram;
using support::RunShell;
using support::ShellQuoted;
using support::Utility;
using testing::WithoutSeconds;
using testing::WithWorkers;

// The total of the apparent sizes in an export, and its folders, as Python's
// JSON reader finds them: "BYTES FOLDERS".
const std::string kTotals =
    "python3 -c 'import json, sys\n"
    "def walk(x):\n"
    "    if isinstance(x, list):\n"
    "        sums = [walk(e) for e in x[1:]]\n"
    "        return (x[0].get(\"asize\", 0) + sum(s[0] for s in sums), 1 + sum(s[1] for s in sums))\n"
    "    return (x.get(\"asize\", 0), 0)\n"
    "d = json.load(sys.stdin)\n"
    "print(*walk(d[3]))'";

bool Have(const std::string& tool) { return RunShell("command -v " + tool, "/").exit_code == 0; }

// A tree with what dt counts and what it leaves out, names that JSON must
// escape, and folders in folders.
void MakeScanned(const TempTree& t) {
  t.File("a.txt", 100);
  t.File("ro.txt", 1500, 0444);
  t.File(".hidden", 50);
  t.Fifo("pipe");
  t.Link("link", "target-of-twenty-one");  // 20 bytes
  t.Dir("sub");
  t.File("sub/quote\"back\\slash", 2000);
  t.File("sub/tab\tand\x01\x1b[2J\xc2\x9b", 7);
  t.Dir("sub/caf\xc3\xa9");
  t.File("sub/caf\xc3\xa9/f", 30);
  t.Dir("sub/empty");
}

// The export changes nothing in dt's own output; its totals are dt's as
// ncdu reads them back (ncdu -f, -o- writes what it read), and as gdu does,
// which adds a block of 4096 bytes for each folder whatever the file says.
TEST(DtExport, NcduAndGduReadBackTheTotalsOfDt) {
  TempTree t, out;
  MakeScanned(t);
  const std::string json = out.Path("scan.json");
  for (const char* workers : {"0", "4"}) {
    auto plain = RunProgram(Utility("dt"), {t.Root()}, "", "/", WithWorkers(workers));
    auto exported = RunProgram(Utility("dt"), {"--export", json, t.Root()}, "", "/", WithWorkers(workers));
    EXPECT_EQ(exported.exit_code, 0) << exported.errors;
    EXPECT_EQ(WithoutSeconds(exported.output), WithoutSeconds(plain.output));
    EXPECT_NE(plain.output.find("     3.657     6   0 mb"), std::string::npos) << plain.output;

    EXPECT_EQ(RunShell(kTotals + " < " + ShellQuoted(json), "/").output, "3657 4\n");
    EXPECT_EQ(testing::FirstControlByte(RunShell("cat " + ShellQuoted(json), "/").output), -1)
        << "names from the disk never hold a control for a terminal";
    if (Have("ncdu")) {
      EXPECT_EQ(RunShell("ncdu -f " + ShellQuoted(json) + " -o- | " + kTotals, "/").output, "3657 4\n");
    }
    if (Have("gdu")) {
      auto gdu = RunShell("gdu -f " + ShellQuoted(json) + " -n -s -a --no-prefix", "/");
      EXPECT_NE(gdu.output.find(std::to_string(3657 + 4 * 4096)), std::string::npos) << gdu.output << gdu.errors;
    }
  }
}

// "-" is standard output: the data alone there, the listing on standard error.
TEST(DtExport, ToStandardOutputTheListingGoesToStandardError) {
  TempTree t;
  MakeScanned(t);
  auto run = RunShell(ShellQuoted(Utility("dt")) + " --export - " + ShellQuoted(t.Root()) + " | " + kTotals, "/");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.output, "3657 4\n");
  EXPECT_NE(run.errors.find("DIRTALLY, Another freeware internal VANTOREL utility"), std::string::npos);
  EXPECT_NE(run.errors.find("Searched 4 directories"), std::string::npos) << run.errors;
}

// Folders that could not be read are marked as ncdu marks them: read_error,
// and another file system excluded as "otherfs".
TEST(DtExport, WhatWasNotReadIsMarked) {
  TempTree t, out;
  chmod(t.Root().c_str(), 0755);
  chmod(out.Root().c_str(), 0777);
  t.Dir("closed", 0);
  t.Dir("mnt");
  testing::ScopedMount mounted(t.Path("mnt"));
  const std::string json = out.Path("scan.json");
  auto run = RunProgram(Utility("dt"), {"--export", json, t.Root()}, "", "/", WithWorkers("4", support::RunAs::Nobody));
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  EXPECT_EQ(run.exit_code, 1);
  const std::string text = RunShell("cat " + ShellQuoted(json), "/").output;
  EXPECT_NE(text.find("[{\"name\":\"closed\",\"asize\":0,\"dsize\":0,\"read_error\":true}]"), std::string::npos) << text;
  if (mounted.ok()) {
    EXPECT_NE(text.find("{\"name\":\"mnt\",\"asize\":0,\"dsize\":0,\"excluded\":\"otherfs\"}"), std::string::npos)
        << text;
  }
  EXPECT_EQ(RunShell(kTotals + " < " + ShellQuoted(json), "/").exit_code, 0) << text;
}

// An export that cannot be made is named and ends the run before the
// listing, with the DOS error number; nothing is left behind.
TEST(DtExport, AnExportThatCannotBeMadeIsNamed) {
  TempTree t;
  auto run = RunProgram(Utility("dt"), {"--export", t.Path("missing/scan.json"), t.Root()}, "", "/");
  EXPECT_EQ(run.exit_code, 3) << run.errors;
  EXPECT_TRUE(run.errors.starts_with("dt: ")) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_FALSE(t.Exists("missing"));
}

}  // namespace
}  // namespace treetools
