// X11 and ALSA are loaded at run time: no utility needs libX11 or libasound
// to start, and without them v-light and the sound say so and go on.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmake/tests/utilities.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

using support::RunShell;
using support::ShellQuoted;
using support::RunResult;
using support::Utility;
using support::WithoutCr;
using packaging::testing::kUtilities;

// Sonames as dlopen takes them. The notices expected below spell the same names.
const char* const kRuntimeLibraries[] = {"libX11.so.6", "libasound.so.2"};

TEST(RuntimeLibraries, NoUtilityLinksX11OrAlsa) {
  platform::testing::TempTree scratch;
  for (const char* utility : kUtilities) {
    SCOPED_TRACE(utility);
    // A pipeline exits with grep's status, so output without a NEEDED line fails here instead of
    // letting the absence checks below pass on empty text.
    const RunResult needed = RunShell("readelf -d " + ShellQuoted(Utility(utility)) + " | grep NEEDED", scratch.Root());
    ASSERT_EQ(needed.exit_code, 0) << needed.errors;
    EXPECT_NE(needed.output.find("libc.so"), std::string::npos) << needed.output;
    // Names without a version, so that a link to another soname version is found too.
    for (const char* library : {"libX11", "libxcb", "libasound"}) {
      EXPECT_EQ(needed.output.find(library), std::string::npos) << needed.output;
    }
  }
}

// The file that the dynamic loader opens for `soname` here; "" when none.
std::string LoadedFile(const char* soname) {
  void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return "";
  link_map* map = nullptr;
  std::string file;
  // The loader owns the link map, so its path is copied into a string before dlclose. realpath
  // follows the soname's symlink to the file itself.
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
    char real[PATH_MAX];
    if (::realpath(map->l_name, real)) file = real;
  }
  ::dlclose(handle);
  return file;
}

// Runs `command` in a private mount namespace where /dev/null lies over
// each of the two libraries, so that no program can load them.
class HiddenLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string mounts;
    for (const char* library : kRuntimeLibraries) {
      const std::string file = LoadedFile(library);
      if (!file.empty()) mounts += "mount --bind /dev/null " + ShellQuoted(file) + " && ";
    }
    // In `sh -c SCRIPT hidden CMD ARGS`, "hidden" becomes $0 and the rest "$@", which exec runs
    // once the mounts stand. The && chain keeps the command from running if a mount fails. Without
    // root, -r maps the user to root in a new user namespace, which mount needs.
    prefix_ = std::string(::geteuid() == 0 ? "unshare -m" : "unshare -rm") + " sh -c " +
              ShellQuoted(mounts + "exec \"$@\"") + " hidden ";
    // `true` passes through the same mounts as the real commands, so a failure here means that the
    // setup was refused, and the test is skipped.
    const RunResult probe = RunShell(prefix_ + "true", scratch_.Root());
    if (probe.exit_code != 0) GTEST_SKIP() << "no private mount namespace here: " << probe.errors;
  }

  // Both arguments are shell text: `environment` is empty or NAME=value words, and the caller
  // quotes paths in `command_line`. Each call builds its own namespace and mounts.
  RunResult Run(const std::string& environment, const std::string& command_line) {
    return RunShell(prefix_ + "env " + environment + " " + command_line, scratch_.Root());
  }

  platform::testing::TempTree scratch_;
  std::string prefix_;
};

TEST_F(HiddenLibraries, EveryUtilityStarts) {
  for (const char* utility : kUtilities) {
    SCOPED_TRACE(utility);
    const RunResult run = Run("", ShellQuoted(Utility(utility)) + " --version");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
  }
}

TEST_F(HiddenLibraries, VLightSaysTheXKeyboardCannotBeReachedAndGoesOn) {
  const RunResult run = Run("DISPLAY=:0", ShellQuoted(Utility("v-light")) + " caps on");
  // The missing library is reported on stderr but does not count as a failure.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(WithoutCr(run.output), "Vantorel: Setting Caps Lock On\n");
  EXPECT_EQ(run.errors, "v-light: keyboard: no Linux console, no libX11.so.6: states last this run only\n");
}

TEST_F(HiddenLibraries, TheSoundIsOffWithItsOneNotice) {
  const RunResult run = Run("VANTOREL_SOUND=alsa", ShellQuoted(Utility("v-sound")) + " 1");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.output.find("Uhhiiiuhhiiiuhhii..."), std::string::npos) << run.output;
  // Comparing the whole of stderr also catches a notice that is printed twice.
  EXPECT_EQ(run.errors, "v-sound: sound: libasound.so.2 cannot be loaded; no sound\n");
}

}  // namespace
