// What `cmake --install` and the Debian package put where, and that the
// installed utilities run from there: the nine programs in bin, their data
// in share/vantorel, the man pages gzipped in share/man/man1, a completion
// for each in share/bash-completion/completions, README, copyright,
// changelog and the sample configuration in share/doc/vantorel, and nothing
// else.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "cmake/tests/utilities.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;
using support::RunShell;
using support::ShellQuoted;
using support::RunResult;
using support::WithoutCr;
using packaging::testing::kUtilities;


// The files (and only files) below `root`, relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Folders are left out, so an empty one goes unnoticed. The set makes the comparison
    // independent of the order in which the folder is read.
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

std::set<std::string> InstalledFiles(const std::string& prefix) {
  std::set<std::string> files = {prefix + "/share/vantorel/PTTBASIS.DAT",
                                 prefix + "/share/vantorel/BUITELND.DAT",
                                 prefix + "/share/doc/vantorel/README.md",
                                 prefix + "/share/doc/vantorel/copyright",
                                 prefix + "/share/doc/vantorel/changelog.gz",
                                 prefix + "/share/doc/vantorel/examples/VANTOREL.CFG"};
  for (const char* utility : kUtilities) {
    files.insert(prefix + "/bin/" + utility);
    files.insert(prefix + "/share/man/man1/" + utility + ".1.gz");
    files.insert(prefix + "/share/bash-completion/completions/" + utility);
  }
  return files;
}

// The installed utilities start (--version); vancostnl, run from an
// unrelated folder with no data folders of the user's, writes the cost file
// for 020 there with the installation's data; v-cfg exports the installed
// sample configuration; bash-completion, told of the installation's share
// folder, loads a completion for each utility by its name.
void ExpectInstalledToolsRun(const fs::path& bin, const platform::testing::TempTree& scratch) {
  for (const char* utility : kUtilities) {
    const RunResult run = RunShell(ShellQuoted((bin / utility).string()) + " --version", scratch.Root());
    EXPECT_EQ(run.exit_code, 0) << utility << run.errors;
  }
  scratch.Dir("elsewhere");
  const RunResult run = RunShell("printf '020\\r' | XDG_DATA_HOME=/nonexistent XDG_DATA_DIRS=/nonexistent LC_ALL=C " +
                                    ShellQuoted((bin / "vancostnl").string()),
                                scratch.Path("elsewhere"));
  EXPECT_EQ(run.exit_code, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("Klaar!"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("niet aanwezig"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(scratch.Path("elsewhere/VANCSTNL.CST")));

  const fs::path share = bin.parent_path() / "share";
  const RunResult sample = RunShell(ShellQuoted((bin / "v-cfg").string()) + " E " +
                                        ShellQuoted((share / "doc/vantorel/examples/VANTOREL.CFG").string()) +
                                        " CONFIG.TXT",
                                    scratch.Path("elsewhere"));
  EXPECT_EQ(sample.exit_code, 0) << sample.output << sample.errors;
  EXPECT_TRUE(fs::exists(scratch.Path("elsewhere/CONFIG.TXT")));

  for (const char* utility : kUtilities) {
    const RunResult loaded = RunShell(
        "XDG_DATA_DIRS=" + ShellQuoted(share.string()) + " bash --norc --noprofile -c " +
            ShellQuoted(std::string(". /usr/share/bash-completion/bash_completion; _completion_loader ") + utility +
                        "; complete -p " + utility),
        scratch.Root());
    EXPECT_EQ(WithoutCr(loaded.output), std::string("complete -F _vantorel ") + utility + "\n") << loaded.errors;
  }
}

TEST(Install, PutsTheUtilitiesDataManPagesAndDocsInPlace) {
  platform::testing::TempTree scratch;
  const RunResult install = RunShell("DESTDIR=" + ShellQuoted(scratch.Path("stage")) + " " +
                                        ShellQuoted(VANTOREL_CMAKE) + " --install " +
                                        ShellQuoted(VANTOREL_BUILD_DIR) + " --prefix /opt/vantorel",
                                    scratch.Root());
  ASSERT_EQ(install.exit_code, 0) << install.output << install.errors;
  EXPECT_EQ(FilesBelow(scratch.Path("stage")), InstalledFiles("opt/vantorel"));
  ExpectInstalledToolsRun(scratch.Path("stage/opt/vantorel/bin"), scratch);
}

// The control field `name` of the package, as dpkg-deb shows it.
std::string ControlField(const std::string& deb, const std::string& name, const std::string& folder) {
  return WithoutCr(RunShell("dpkg-deb -f " + ShellQuoted(deb) + " " + name, folder).output);
}

TEST(Package, TheDebHoldsTheInstalledFilesAndItsToolsRun) {
  platform::testing::TempTree scratch;
  const RunResult pack = RunShell(ShellQuoted(VANTOREL_CPACK) + " -G DEB --config " +
                                     ShellQuoted(std::string(VANTOREL_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                                     ShellQuoted(scratch.Path("out")),
                                 scratch.Root());
  ASSERT_EQ(pack.exit_code, 0) << pack.output << pack.errors;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(scratch.Path("out"))) {
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  }
  ASSERT_NE(deb, "") << pack.output;
  EXPECT_EQ(fs::path(deb).filename().string().rfind("vantorel_" VANTOREL_VERSION "_", 0), 0u) << deb;

  EXPECT_EQ(ControlField(deb, "Package", scratch.Root()), "vantorel\n");
  EXPECT_EQ(ControlField(deb, "Version", scratch.Root()), VANTOREL_VERSION "\n");
  EXPECT_NE(ControlField(deb, "Maintainer", scratch.Root()), "\n");
  EXPECT_NE(ControlField(deb, "Description", scratch.Root()).find("Vantorel"), std::string::npos);
  const std::string depends = ControlField(deb, "Depends", scratch.Root());
  EXPECT_NE(depends.find("libc6"), std::string::npos) << "computed from the binaries: " << depends;
  EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libasound"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libx11"), std::string::npos) << depends;
  EXPECT_EQ(ControlField(deb, "Recommends", scratch.Root()), "libasound2, libx11-6\n");

  const RunResult unpack = RunShell("dpkg-deb -x " + ShellQuoted(deb) + " root", scratch.Root());
  ASSERT_EQ(unpack.exit_code, 0) << unpack.errors;
  EXPECT_EQ(FilesBelow(scratch.Path("root")), InstalledFiles("usr"));
  ExpectInstalledToolsRun(scratch.Path("root/usr/bin"), scratch);
}

}  // namespace
