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
#include "tests/support/shell_run.h"
#include "tests/support/temp_tree.h"

namespace {

using platform::testing::RunShell;
using platform::testing::ShellQuoted;
using platform::testing::ShellRun;
using platform::testing::WithoutCr;
using packaging::testing::kUtilities;

// These are the full sonames that dlopen takes, and the notices expected below quote them too.
const char* const kRuntimeLibraries[] = {"libX11.so.6", "libasound.so.2"};

std::string Utility(const std::string& name) { return std::string(VANTOREL_BIN_DIR) + "/" + name; }

TEST(RuntimeLibraries, NoUtilityLinksX11OrAlsa) {
  platform::testing::TempTree scratch;
  for (const char* utility : kUtilities) {
    SCOPED_TRACE(utility);
    const ShellRun needed = RunShell("readelf -d " + ShellQuoted(Utility(utility)) + " | grep NEEDED", scratch.Root());
    // The exit code is that of grep, which is 1 when no line matches, so a readelf that printed
    // nothing fails here. The libc check then shows that the list is a real one before the absence
    // of other names counts.
    ASSERT_EQ(needed.exit_code, 0) << needed.err;
    EXPECT_NE(needed.out.find("libc.so"), std::string::npos) << needed.out;
    for (const char* library : {"libX11", "libxcb", "libasound"}) {
      EXPECT_EQ(needed.out.find(library), std::string::npos) << needed.out;
    }
  }
}

// The file that the dynamic loader opens for `soname` here; "" when none.
std::string LoadedFile(const char* soname) {
  void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) return "";
  // The link map belongs to the loaded library, so its path is copied before dlclose. realpath
  // follows the usual symbolic link from the soname to the file itself.
  link_map* map = nullptr;
  std::string file;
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
  // Builds a prefix such as: unshare -rm sh -c 'mount --bind /dev/null FILE && exec "$@"' hidden.
  // The word "hidden" becomes $0, so the command's words start at $1. A failed mount stops the
  // chain before exec. Mounting needs root, which -r supplies to an ordinary user through a user
  // namespace.
  void SetUp() override {
    std::string mounts;
    for (const char* library : kRuntimeLibraries) {
      const std::string file = LoadedFile(library);
      // A library that is not found here needs no mount, as it is already out of reach.
      if (!file.empty()) mounts += "mount --bind /dev/null " + ShellQuoted(file) + " && ";
    }
    prefix_ = std::string(::geteuid() == 0 ? "unshare -m" : "unshare -rm") + " sh -c " +
              ShellQuoted(mounts + "exec \"$@\"") + " hidden ";
    // Containers and some kernels refuse new namespaces. Trying the prefix with a harmless command
    // turns that into a skipped test instead of a failed one.
    const ShellRun probe = RunShell(prefix_ + "true", scratch_.Root());
    if (probe.exit_code != 0) GTEST_SKIP() << "no private mount namespace here: " << probe.err;
  }

  ShellRun Run(const std::string& environment, const std::string& command_line) {
    // The assignments need env, because words that come out of "$@" are not read as assignments by
    // the shell.
    return RunShell(prefix_ + "env LC_ALL=C " + environment + " " + command_line, scratch_.Root());
  }

  platform::testing::TempTree scratch_;
  std::string prefix_;
};

TEST_F(HiddenLibraries, EveryUtilityStarts) {
  for (const char* utility : kUtilities) {
    SCOPED_TRACE(utility);
    const ShellRun run = Run("", ShellQuoted(Utility(utility)) + " --version");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(HiddenLibraries, VLightSaysTheXKeyboardCannotBeReachedAndGoesOn) {
  const ShellRun run = Run("DISPLAY=:0", ShellQuoted(Utility("v-light")) + " caps on");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(WithoutCr(run.out), "Vantorel: Setting Caps Lock On\n");
  EXPECT_EQ(run.err, "keyboard: no Linux console, no libX11.so.6: lock states last for this run only\n");
}

TEST_F(HiddenLibraries, TheSoundIsOffWithItsOneNotice) {
  const ShellRun run = Run("VANTOREL_SOUND=alsa", ShellQuoted(Utility("v-sound")) + " 1");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Uhhiiiuhhiiiuhhii..."), std::string::npos) << run.out;
  // The whole of standard error is compared, so a repeated notice would fail. The sound's text
  // still appears on standard output.
  EXPECT_EQ(run.err, "sound: libasound.so.2 cannot be loaded; no sound\n");
}

}  // namespace
