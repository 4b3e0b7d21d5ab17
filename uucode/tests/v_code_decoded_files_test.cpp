// The files that v-code D writes from texts of other programs: the mode of
// the begin line, names that would hide or act, prose before the header,
// line ends converted twice, and names with control bytes on the way in.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "uucode/tests/v_code_fixture.h"

namespace uucode {
namespace {

using support::RunShell;
using support::ShellQuoted;
using testing_support::ReadFile;
using testing_support::RunVCode;
using testing_support::VCodePath;
using testing_support::WriteFile;
namespace fs = std::filesystem;

class VCodeDecodedFiles : public testing_support::ScratchDir {
 protected:
  unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
};

// As uudecode does: a new file gets the mode's permission bits under the
// umask, never a set-ID or sticky bit; a file that is there keeps its mode.
TEST_F(VCodeDecodedFiles, ANewFileGetsTheModesPermissionBitsUnderTheUmask) {
  struct Case {
    std::string mode;
    unsigned umask;
    std::optional<unsigned> existing;  // the mode of a file already there
    unsigned expected;
  };
  const std::vector<Case> cases = {
      {"755", 022, {}, 0755},  {"600", 022, {}, 0600},    {"644", 002, {}, 0644},   {"666", 022, {}, 0644},
      {"755", 077, {}, 0700},  {"4755", 022, {}, 0755},   {"7777", 0, {}, 0777},    {"0640", 022, {}, 0640},
      {"755", 022, 0600, 0600}, {"600", 022, 0664, 0664},
  };
  for (const Case& c : cases) {
    const std::string what = c.mode + " under umask " + std::to_string(c.umask);
    fs::remove(dir_ / "script.sh");
    if (c.existing) {
      WriteFile(dir_ / "script.sh", "old");
      fs::permissions(dir_ / "script.sh", static_cast<fs::perms>(*c.existing));
    }
    WriteFile(dir_ / "in.uue", "begin " + c.mode + " script.sh\r\n#86)C\r\n`\r\nend\r\n");
    char umask_text[8];
    std::snprintf(umask_text, sizeof umask_text, "%03o", c.umask);
    const auto run = RunShell("umask " + std::string(umask_text) + " && " + ShellQuoted(VCodePath()) + " D in.uue",
                              dir_.string());
    EXPECT_EQ(run.exit_code, 0) << what;
    EXPECT_EQ(ReadFile(dir_ / "script.sh"), "abc") << what;
    EXPECT_EQ(ModeOf(dir_ / "script.sh"), c.expected) << what;
  }
}

TEST_F(VCodeDecodedFiles, NamesThatHideOrActGetStandIns) {
  WriteFile(dir_ / ".bashrc", "my settings");
  struct Case {
    std::string header_name;
    std::string written;  // the name on disk and on the "Output : " line
  };
  const std::vector<Case> cases = {
      {".bashrc", "_bashrc"},
      {"..profile", "_.profile"},
      {"a\x1b]0;x\x07.txt", "a_]0;x_.txt"},
      {"\xe2\x80\xaegnp.exe", "_gnp.exe"},  // shown reversed with its right-to-left override
      {"r\xc3\xa9sum\xc3\xa9.txt", "r\xc3\xa9sum\xc3\xa9.txt"},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "in.uue", "begin 644 " + c.header_name + "\r\n#86)C\r\n`\r\nend\r\n");
    const auto run = RunVCode(dir_, {"D", "in.uue"});
    EXPECT_EQ(run.exit_code, 0) << c.written;
    EXPECT_NE(run.output.find("\nOutput : " + c.written + "\n"), std::string::npos) << c.written << "\n" << run.output;
    EXPECT_EQ(ReadFile(dir_ / c.written), "abc") << c.written;
    fs::remove(dir_ / c.written);
  }
  EXPECT_EQ(ReadFile(dir_ / ".bashrc"), "my settings");
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{".bashrc", "in.uue"}));
}

// A name with a line feed cannot split the begin line: the text decodes to
// one file whose name has "_" for it, and a file named like the part before
// it is left alone.
TEST_F(VCodeDecodedFiles, ControlBytesOfANameNeverReachTheBeginLine) {
  const std::string name = "notes.txt\nx\r\x1b";
  WriteFile(dir_ / name, "abc");
  WriteFile(dir_ / "notes.txt", "my notes");
  ASSERT_EQ(RunVCode(dir_, {"E", name}).exit_code, 0);
  const std::string text = ReadFile(dir_ / "NOTES.UUE");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "begin 644 notes.txt_x__");
  fs::remove(dir_ / name);
  ASSERT_EQ(RunVCode(dir_, {"D", "NOTES.UUE"}).exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "notes.txt_x__"), "abc");
  EXPECT_EQ(ReadFile(dir_ / "notes.txt"), "my notes");
}

// Texts as they come from elsewhere: prose that starts with "begin " before
// the header, and line ends that were converted twice.
TEST_F(VCodeDecodedFiles, TextsFromOtherProgramsDecode) {
  WriteFile(dir_ / "data.bin", testing_support::RandomBytes(1000, 4));
  ASSERT_EQ(RunShell("uuencode data.bin out.bin > plain.uue && uuencode -m data.bin out.bin > base64.uue", dir_.string())
                .exit_code,
            0);
  const std::string plain = ReadFile(dir_ / "plain.uue");
  const std::string base64 = ReadFile(dir_ / "base64.uue");
  const auto twice_converted = [](const std::string& text) {
    std::string converted;
    for (const char c : text) converted += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
    return converted;
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"prose first", "Hi,\nbegin work tomorrow, please.\nbegin with the file below:\n" + plain},
      {"prose first, base64", "begin-base64 is what I send\n" + base64},
      {"CR CR LF", twice_converted(plain)},
      {"CR CR LF, base64", twice_converted(base64)},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "out.bin");
    WriteFile(dir_ / "in.uue", c.text);
    const auto run = RunVCode(dir_, {"D", "in.uue"});
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_TRUE(ReadFile(dir_ / "out.bin") == ReadFile(dir_ / "data.bin")) << c.what << "\n" << run.output;
  }
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"base64.uue", "data.bin", "in.uue", "out.bin", "plain.uue"}));
}

}  // namespace
}  // namespace uucode
