// The v-code program as a user runs it: what it shows, the files it leaves
// and its exit code.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "uucode/tests/v_code_fixture.h"

namespace uucode {
namespace {

using testing_support::ReadFile;
using testing_support::RunVCode;
using testing_support::RunVCodeOnTerminal;
using testing_support::WriteFile;
using support::ShellQuoted;
using support::RunShell;
using testing_support::VCodePath;
namespace fs = std::filesystem;

// Runs v-code in a scratch directory and holds its screen, files and exit code against texts
// written out here. Most tests read the output through a pipe; those about the progress bar's
// drawing use a pseudo-terminal, where the intermediate states of the bar appear. Expected screens
// are put together from the banner and repeated block glyphs. Many failures are told in words and
// still exit with 0, so the tests compare the end of the output; an output that cannot be created,
// replaced or fully written while decoding, or fully written while encoding, shows in a non-zero
// exit code.
std::string Repeat(size_t count, const std::string& glyph) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += glyph;
  return text;
}

// Each glyph takes three bytes in UTF-8, so a cell is a string and not a char. In the progress bar
// the medium shade is a filled cell and the light one an empty cell; in the banner they are
// background and shadow.
const std::string kMedium = "▒", kLight = "░";

// Two line ends, the framed title with its shadow, an empty line: lines
// ending in CR LF on a terminal, LF alone through a pipe.
std::string Banner(const std::string& line_end = "\n") {
  // Each row is 39 cells wide, for example 2 + 1 + 31 + 1 + 4 in the top frame row. The shadow
  // lies two cells to the right of the frame and one row below it, so a change of the title's
  // width has to reach the rows around it too.
  const std::vector<std::string> rows = {
      Repeat(39, kMedium),
      Repeat(2, kMedium) + "┌" + Repeat(31, "─") + "┐" + Repeat(4, kMedium),
      Repeat(2, kMedium) + "│ VANTOREL  UU-ENCODER/DECODER  │" + Repeat(2, kLight) + Repeat(2, kMedium),
      Repeat(2, kMedium) + "└" + Repeat(31, "─") + "┘" + Repeat(2, kLight) + Repeat(2, kMedium),
      Repeat(4, kMedium) + Repeat(33, kLight) + Repeat(2, kMedium),
      Repeat(39, kMedium),
  };
  std::string text = line_end + line_end;
  for (const auto& row : rows) text += row + line_end;
  return text + line_end;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: with a shorter text the unsigned subtraction would wrap round
  // and compare() would throw out_of_range.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Gives these tests a suite name of their own; each one starts in a new, empty dir_.
class VCode : public testing_support::ScratchDir {};

TEST_F(VCode, UsageForAnyOtherArgumentCount) {
  const std::string usage =
      "Syntax   :  V-CODE mode inputfile\n"
      "Examples :  V-CODE E PLING.WAV     (Encode/create PLING.UUE)\n"
      "         :  V-CODE D PLING.UUE     (Decode text)\n"
      "\n"
      "UU-encoded files are used to send binary files in messages\n";
  // None, one and three words. The third word counts as one too many here because it is not "-".
  // The whole output is compared, so nothing may follow the usage.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"E"}, {"E", "A", "B"}}) {
    const auto run = RunVCode(dir_, args);
    EXPECT_EQ(run.output, Banner() + usage) << args.size();
    EXPECT_EQ(run.exit_code, 0);
  }
}

TEST_F(VCode, EncodeScreenAndText) {
  WriteFile(dir_ / "x.bin", "abc");
  const auto run = RunVCodeOnTerminal(dir_, {"e", "x.bin"});
  // The filled cells are bytes done * 50 / file size, rounded down: 50 / 3 = 16, 100 / 3 = 33, 150
  // / 3 = 50. The terminal adds no CR of its own, so those expected here come from the program.
  EXPECT_EQ(run.output, Banner("\r\n") +
                         "Input  : X.BIN\r\n"
                         "Output : X.UUE\r\n"
                         "\r\n"
                         "Uuencoding file...\r\n" +
                         // The bar fills byte by byte: 16, 33 and 50 cells, then the full bar.
                         Repeat(50, kLight) + "\r" + Repeat(16, kMedium) + "\r" + Repeat(33, kMedium) + "\r" +
                         Repeat(50, kMedium) + "\r" + Repeat(50, kMedium) + "\r\n");
  EXPECT_EQ(run.exit_code, 0);
  // The begin line names the file as it is on disk.
  EXPECT_EQ(ReadFile(dir_ / "X.UUE"), "begin 644 x.bin\r\n#86)C\r\n`\r\nend\r\n");

  // Through a pipe the bar is the line it ends as.
  const auto piped = RunVCode(dir_, {"e", "x.bin"});
  EXPECT_EQ(piped.output, Banner() + "Input  : X.BIN\nOutput : X.UUE\n\nUuencoding file...\n" + Repeat(50, kMedium) + "\n");
}

TEST_F(VCode, EmptyFileEncodesToThreeLines) {
  WriteFile(dir_ / "empty", "");
  // With no bytes to count there is no share to work out, yet the bar must end full. The mode may
  // be the word "encode", and a name without an extension gets ".UUE" added.
  const auto run = RunVCode(dir_, {"encode", "empty"});
  EXPECT_TRUE(EndsWith(run.output, "Uuencoding file...\n" + Repeat(50, kMedium) + "\n"));
  EXPECT_EQ(ReadFile(dir_ / "EMPTY.UUE"), "begin 644 empty\r\n`\r\nend\r\n");
}

TEST_F(VCode, DecodeScreenAndFile) {
  // 34 bytes of text; the bar fills as the lines are read: 26 of 34 bytes
  // after the data line (38 cells), 29 after the zero-length line (42).
  WriteFile(dir_ / "in.uue", "begin 644 out.bin\r\n#86)C\r\n`\r\nend\r\n");
  const auto run = RunVCodeOnTerminal(dir_, {"D", "in.uue"});
  EXPECT_EQ(run.output, Banner("\r\n") +
                         "Input  : IN.UUE\r\n"
                         "Output : out.bin\r\n"
                         "\r\n"
                         "Uudecoding file...\r\n" +
                         Repeat(50, kLight) + "\r" + Repeat(38, kMedium) + "\r" + Repeat(42, kMedium) + "\r" +
                         Repeat(50, kMedium) + "\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "out.bin"), "abc");

  // Decodes once more over the out.bin of the first run; an existing output is replaced without a
  // question.
  const auto piped = RunVCode(dir_, {"D", "in.uue"});
  EXPECT_EQ(piped.output,
            Banner() + "Input  : IN.UUE\nOutput : out.bin\n\nUudecoding file...\n" + Repeat(50, kMedium) + "\n");
}

TEST_F(VCode, DecodeFailuresNameTheLineAndKeepWhatWasDecoded) {
  struct Case {
    const char* what;
    std::string text;
    std::string ending;               // the end of standard output
    // An empty string and nullopt differ: "" means that the file was created before the first data
    // line failed, nullopt that the header was never good enough to create one.
    std::optional<std::string> file;  // o.bin afterwards, if any
  };
  // In "short line", "&" announces 6 bytes, which need 8 characters, but 6 follow. The complete
  // group "86)C" is still decoded, hence "abcabc"; the two characters left over give nothing. In
  // "lower-case length", "a" would stand for 97 - 32 = 65, beyond the 63 that six bits can hold.
  // In the base64 case nothing of the bad line "YW#j" is kept.
  const std::vector<Case> cases = {
      {"empty file", "", "Input  : IN.UUE\n\nNothing to decode ?\n", std::nullopt},
      {"no begin line", "hello\r\nBEGIN 644 o.bin\r\n", "\nLine 2: Nothing to decode ?\n", std::nullopt},
      {"begin is the last line", "begin 644 o.bin\r\n", "\nLine 1: Nothing to decode ?\n", std::nullopt},
      {"no file name", "Subject: x\r\nbegin 644\r\n`\r\nend\r\n", "\nLine 2: Incomplete header\n", std::nullopt},
      {"blank line", "begin 644 o.bin\r\n#86)C\r\n\r\n`\r\nend\r\n", "\nLine 3: Blank line in file\n", "abc"},
      {"short line", "begin 644 o.bin\r\n#86)C\r\n&86)C86\r\n", "\nLine 3: Line too short.\n", "abcabc"},
      {"lower-case length", "begin 644 o.bin\r\na86)C\r\n", "\nLine 2: Illegal character in line.\n", ""},
      {"no end line", "begin 644 o.bin\r\n#86)C\r\n`\r\nEND\r\n", "\n\nLine 4: Abnormal end.\n", "abc"},
      {"base64: a wrong character", "begin-base64 644 o.bin\nYWJj\nYW#j\n====\n",
       "\nLine 3: Illegal base64 character in line.\n", "abc"},
      {"base64: no ====", "begin-base64 644 o.bin\nYWJj\nend\n", "\nLine 3: Missing ==== line.\n", "abc"},
  };
  for (const auto& c : cases) {
    // A file left by the case before would be taken for this one's result, above all where none
    // may exist. Removing a missing file is no error.
    fs::remove(dir_ / "o.bin");
    WriteFile(dir_ / "in.uue", c.text);
    const auto run = RunVCode(dir_, {"D", "in.uue"});
    EXPECT_TRUE(EndsWith(run.output, c.ending)) << c.what << "\n" << run.output;
    // The exit code does not tell a damaged text from a good one; the message is the sign.
    EXPECT_EQ(run.exit_code, 0) << c.what;
    if (c.file) {
      EXPECT_EQ(ReadFile(dir_ / "o.bin"), *c.file) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(dir_ / "o.bin")) << c.what;
    }
  }
}

TEST_F(VCode, ProgramMessagesEndWithExitCodeZero) {
  // Encoding d.bin has to create D.UUE, and a directory already holds that name.
  fs::create_directory(dir_ / "D.UUE");
  WriteFile(dir_ / "d.bin", "x");
  struct Case {
    std::vector<std::string> args;
    std::string ending;
  };
  // A missing input is reported before an "Output" line is shown. An unknown mode is noticed after
  // the "Input" line, and an empty word counts as unknown.
  const std::vector<Case> cases = {
      {{"E", "nope.bin"}, "Input  : NOPE.BIN\n\nCould not open NOPE.BIN\n"},
      {{"D", "nope.uue"}, "Input  : NOPE.UUE\n\nCould not open NOPE.UUE\n"},
      {{"E", "d.bin"}, "Output : D.UUE\n\nCould not write to D.UUE\n"},
      {{"X", "d.bin"}, "Input  : D.BIN\nSyntax error\n"},
      {{"", "d.bin"}, "Input  : D.BIN\nSyntax error\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunVCode(dir_, c.args);
    EXPECT_TRUE(EndsWith(run.output, c.ending)) << c.args[0] << " " << c.args[1] << "\n" << run.output;
    EXPECT_EQ(run.exit_code, 0);
  }
  // The failed runs add no file, and the directory in the way is still there.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"D.UUE/", "d.bin"}));
}

TEST_F(VCode, OutputThatCannotBeCreatedEndsWithTheErrorNumber) {
  fs::create_directory(dir_ / "sub");
  // The begin line names an existing directory. In contrast to encoding, where the same obstacle
  // gives a message and exit code 0, decoding stops after the "Output" line and reports through
  // the exit code.
  WriteFile(dir_ / "in.uue", "begin 644 sub\r\n`\r\nend\r\n");
  const auto run = RunVCode(dir_, {"D", "in.uue"});
  EXPECT_TRUE(EndsWith(run.output, "Output : sub\n")) << run.output;
  EXPECT_EQ(run.exit_code, 5);  // access denied
}

TEST_F(VCode, AFailedWriteEndsWithTheErrorNumberAndKeepsTheEarlierOutput) {
  // A full disk, as a file size limit of 32 KiB (64 of sh's 512-byte
  // blocks): the outputs of an earlier run stay byte for byte, and nothing
  // else is left.
  WriteFile(dir_ / "x.bin", testing_support::RandomBytes(100000, 1));
  WriteFile(dir_ / "X.UUE", "earlier text");
  // Runs without the limit to get a valid text for the decoder. It replaces the X.UUE written
  // above and moves it away, so the earlier text has to be written again afterwards.
  ASSERT_EQ(RunShell(ShellQuoted(VCodePath()) + " E x.bin >/dev/null && mv X.UUE in.uue", dir_.string()).exit_code, 0);
  WriteFile(dir_ / "X.UUE", "earlier text");
  WriteFile(dir_ / "out.bin", "earlier output");
  // Points the text at out.bin; decoding would otherwise aim at x.bin, the input of the encoding
  // run. The pattern stops at the name and so leaves the CR in place.
  ASSERT_EQ(RunShell("sed -i 's/^begin 644 x.bin/begin 644 out.bin/' in.uue", dir_.string()).exit_code, 0);
  for (const auto& args : {std::vector<std::string>{"E", "x.bin"}, std::vector<std::string>{"D", "in.uue"}}) {
    // Going over the limit raises SIGXFSZ, which would kill the program. An ignored signal stays
    // ignored in the programs a shell starts, so the write fails with an error that v-code can
    // handle. The limit ends with this shell.
    std::string command = "trap '' XFSZ; ulimit -f 64; LC_ALL=C.UTF-8 NO_COLOR=1 " + ShellQuoted(VCodePath());
    for (const auto& arg : args) command += " " + ShellQuoted(arg);
    EXPECT_EQ(RunShell(command, dir_.string()).exit_code, 39) << args[0];  // disk full
  }
  EXPECT_EQ(ReadFile(dir_ / "X.UUE"), "earlier text");
  EXPECT_EQ(ReadFile(dir_ / "out.bin"), "earlier output");
  // A partly written file under any other name would show up here as well.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"X.UUE", "in.uue", "out.bin", "x.bin"}));
}

TEST_F(VCode, NoFileIsEmptiedWhileItIsRead) {
  // A.UUE encodes to A.UUE, and a text may name itself: either would empty
  // the input before it is read.
  const std::string text = "begin 644 in.uue\r\n#86)C\r\n`\r\nend\r\n";
  WriteFile(dir_ / "A.UUE", text);
  const auto encode = RunVCode(dir_, {"E", "A.UUE"});
  // The input is found to be the output before anything is written. Encoding says so in words and
  // exits with 0, while decoding below gives an error number.
  EXPECT_TRUE(EndsWith(encode.output, "Output : A.UUE\n\nCould not write to A.UUE\n")) << encode.output;
  EXPECT_EQ(encode.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "A.UUE"), text);

  // The begin line names in.uue, so under this name the text would decode onto itself.
  fs::rename(dir_ / "A.UUE", dir_ / "in.uue");
  const auto decode = RunVCode(dir_, {"D", "in.uue"});
  EXPECT_TRUE(EndsWith(decode.output, "Output : in.uue\n")) << decode.output;
  EXPECT_EQ(decode.exit_code, 32);  // sharing violation
  EXPECT_EQ(ReadFile(dir_ / "in.uue"), text);
}

TEST_F(VCode, DecodedFilesStayInTheTextsDirectory) {
  // The text lies in box/; whatever directories its begin line names, the
  // file is written into box/ under its name part, or refused.
  const fs::path box = dir_ / "box";
  fs::create_directory(box);
  const std::string elsewhere = (dir_ / "elsewhere").string();
  struct Case {
    std::string header_name;
    std::optional<std::string> written;  // in box/; nullopt: refused
  };
  // Both "/" and "\" end a directory part, and an absolute path is cut like a relative one. ".."
  // is no file name and "box/" leaves an empty one, so both are refused.
  const std::vector<Case> cases = {
      {"../x1", "x1"},      {elsewhere, "elsewhere"}, {"C:\\X3", "X3"}, {"DIR\\X4", "X4"},
      {"a/../../x5", "x5"}, {"..", std::nullopt},     {"box/", std::nullopt},
  };
  for (const auto& c : cases) {
    // "!" stands for one byte (33 - 32), so of the group "86)C", which holds "abc", "a" alone is
    // written.
    WriteFile(box / "in.uue", "begin 644 " + c.header_name + "\r\n!86)C\r\n`\r\nend\r\n");
    // Started from dir_ and not from box/, so the result shows that the output follows the text's
    // directory and not the current one.
    const auto run = RunVCode(dir_, {"D", "box/in.uue"});
    EXPECT_EQ(run.exit_code, 0) << c.header_name;
    if (c.written) {
      EXPECT_TRUE(EndsWith(run.output, "\n")) << run.output;
      // The directory part comes from the command line and is shown in capitals; the name part
      // keeps the case of the begin line.
      EXPECT_NE(run.output.find("Output : BOX/" + *c.written + "\n"), std::string::npos) << run.output;
      EXPECT_EQ(ReadFile(box / *c.written), "a") << c.header_name;
      fs::remove(box / *c.written);
    } else {
      EXPECT_TRUE(EndsWith(run.output, "\nLine 1: Incomplete header\n")) << c.header_name << "\n" << run.output;
    }
  }
  // "../x1" or "a/../../x5" taken literally from box/ would have put a file here.
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"box/"}));
  EXPECT_EQ(Listing(box), (std::vector<std::string>{"in.uue"}));
}

// Names from a begin line or the command line reach the screen as visible
// characters: a text cannot send the terminal a command, and a UTF-8 name
// shows as written. A decoded file's name has "_" for control characters.
TEST_F(VCode, NamesAreShownAsVisibleCharacters) {
  struct Case {
    std::string name;
    std::string shown;    // as the input name
    std::string written;  // the decoded file's name, as shown
  };
  // A name that is not valid UTF-8 is shown byte by byte as in code page 437: 0x9B is "¢", 0xC2
  // "┬", 0xE9 "Θ". In the written name the pair C2 9B is one control character, U+009B, and
  // becomes a single "_". The literals are split because a hex escape takes in all hex digits that
  // follow: "\x9b31" would be one escape.
  const std::vector<Case> cases = {
      {"esc\x1b[2J\x1b]0;t\x07", "esc←[2J←]0;t•", "esc_[2J_]0;t_"},
      {"c1\x9b" "31m\xc2\x9b" "0m", "c1¢31m┬¢0m", "c1¢31m_0m"},
      {"caf\xe9.bin", "cafΘ.bin", "cafΘ.bin"},
      {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.bin", "Привет.bin", "Привет.bin"},
  };
  // The input name is upper-cased in its ASCII letters only.
  const auto ascii_upper = [](std::string text) {
    // Works on bytes: the parts of a longer UTF-8 character are 0x80 or above, so they are left as
    // they are.
    for (char& ch : text) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "in.uue", "begin 644 " + c.name + "\r\n#86)C\r\n`\r\nend\r\n");
    const auto decoded = RunVCode(dir_, {"D", "in.uue"});
    EXPECT_NE(decoded.output.find("Output : " + c.written + "\n"), std::string::npos) << decoded.output;

    // The "x" in front keeps this input apart from the file just decoded, which may bear the same
    // name.
    WriteFile(dir_ / ("x" + c.name), "abc");
    const auto encoded = RunVCode(dir_, {"E", "x" + c.name});
    EXPECT_NE(encoded.output.find("Input  : " + ascii_upper("x" + c.shown) + "\n"), std::string::npos) << encoded.output;
    for (const auto* out : {&decoded.output, &encoded.output}) {
      for (size_t i = 0; i < out->size(); ++i) {
        const auto b = static_cast<unsigned char>((*out)[i]);
        EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << c.shown << ": byte " << int(b);
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8, which the byte test
        // above lets through. "¢" is C2 A2 and passes.
        if (i > 0 && static_cast<unsigned char>((*out)[i - 1]) == 0xC2) {
          EXPECT_GE(b, 0xA0) << c.shown << ": C1";
        }
      }
    }
  }
}

TEST_F(VCode, LongNamesAreNotCut) {
  // 124 characters with the extension, and as many in the encoded name; each must come through
  // whole in the file name and in the begin line.
  const std::string long_name = std::string(120, 'n') + ".dat";
  WriteFile(dir_ / long_name, "abc");
  RunVCode(dir_, {"E", long_name});
  const std::string encoded = std::string(120, 'N') + ".UUE";
  ASSERT_TRUE(fs::exists(dir_ / encoded));
  const std::string text = ReadFile(dir_ / encoded);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "begin 644 " + long_name);

  // With the original gone, the file read at the end can only come from the decoder.
  fs::remove(dir_ / long_name);
  const auto run = RunVCode(dir_, {"D", encoded});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / long_name), "abc");
}

TEST_F(VCode, ProgressBarIsRedrawnOnlyWhenItGrows) {
  // 2 MiB give 46604 data lines; the bar still has only 50 cells to draw.
  WriteFile(dir_ / "big.bin", testing_support::RandomBytes(2 << 20, 3));
  // The order matters: the second run decodes the BIG.UUE that the first one made.
  for (const auto& args : {std::vector<std::string>{"E", "big.bin"}, std::vector<std::string>{"D", "BIG.UUE"}}) {
    // Sets the original aside, so that decoding creates big.bin anew and the last check compares
    // two separate files.
    if (args[0] == "D") fs::rename(dir_ / "big.bin", dir_ / "orig.bin");
    const auto run = RunVCodeOnTerminal(dir_, args);
    size_t redraws = 0;
    for (size_t pos = run.output.find('\r'); pos != std::string::npos; pos = run.output.find('\r', pos + 1)) {
      // A CR before LF belongs to a line end. Any other CR takes the cursor back to draw over the
      // bar, so the count covers each drawing except the last, which ends in CR LF.
      if (pos + 1 == run.output.size() || run.output[pos + 1] != '\n') ++redraws;
    }
    // The empty bar, then one redraw per cell (in decoding the last cell comes
    // with the full bar after the data, before the "end" line is counted).
    EXPECT_GE(redraws, 1u + 49u) << args[0];
    EXPECT_LE(redraws, 1u + 50u) << args[0];
    EXPECT_TRUE(EndsWith(run.output, Repeat(50, kMedium) + "\r\n")) << args[0];
  }
  EXPECT_EQ(ReadFile(dir_ / "big.bin"), ReadFile(dir_ / "orig.bin"));
}

TEST_F(VCode, TheFileNamedExactlyIsEncoded) {
  WriteFile(dir_ / "a.bin", "lower");
  WriteFile(dir_ / "A.BIN", "UPPER");
  const auto run = RunVCode(dir_, {"E", "a.bin"});
  EXPECT_EQ(run.exit_code, 0);
  const std::string text = ReadFile(dir_ / "A.UUE");
  // Both files would encode to A.UUE, so the name in the begin line tells which of them was read.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "begin 644 a.bin");
  // Decoding now finds A.BIN but no a.bin. It must create a.bin and leave the file of the other
  // case as it is.
  fs::rename(dir_ / "a.bin", dir_ / "a.orig");
  RunVCode(dir_, {"D", "A.UUE"});
  EXPECT_EQ(ReadFile(dir_ / "a.bin"), "lower");
  EXPECT_EQ(ReadFile(dir_ / "A.BIN"), "UPPER");

  // Both of another case and neither exact: no file is chosen.
  const auto ambiguous = RunVCode(dir_, {"E", "A.bin"});
  EXPECT_TRUE(EndsWith(ambiguous.output, "\nCould not open A.BIN\n")) << ambiguous.output;
}

TEST_F(VCode, TheOutputIsNamedAfterTheLastPartOfThePathBesideTheInput) {
  fs::create_directories(dir_ / "my.project");
  fs::create_directories(dir_ / "sub");
  struct Case {
    std::string run_in, input, shown, written;  // written: relative to dir_
  };
  // The extension is cut from the last part of the path alone, so the dots of "../" and
  // "my.project" do not count. In ".hidden" the dot comes first, which leaves nothing before
  // ".UUE". The shown path is in capitals, but the file goes into the directory as it is really
  // spelled.
  const std::vector<Case> cases = {
      {"", "./plain.bin", "./PLAIN.UUE", "PLAIN.UUE"},
      {"sub", "../plain.bin", "../PLAIN.UUE", "PLAIN.UUE"},
      {"", "my.project/data.bin", "MY.PROJECT/DATA.UUE", "my.project/DATA.UUE"},
      {"", "my.project/.hidden", "MY.PROJECT/.UUE", "my.project/.UUE"},
  };
  WriteFile(dir_ / "plain.bin", "x");
  WriteFile(dir_ / "my.project/data.bin", "x");
  WriteFile(dir_ / "my.project/.hidden", "x");
  for (const Case& c : cases) {
    const auto run = RunVCode(dir_ / c.run_in, {"E", c.input});
    EXPECT_NE(run.output.find("Output : " + c.shown + "\n"), std::string::npos) << c.input << "\n" << run.output;
    EXPECT_TRUE(fs::exists(dir_ / c.written)) << c.input;
    // The first two cases write the same PLAIN.UUE; one left behind would let the second pass
    // without writing anything.
    fs::remove(dir_ / c.written);
  }
  EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"my.project/", "plain.bin", "sub/"}));
}

TEST_F(VCode, DecodingWritesOnlyUnderTheExactName) {
  WriteFile(dir_ / "notes.txt", "my notes");
  WriteFile(dir_ / "README", "my readme");
  // Each name differs from an existing file in case alone, and the existing files must not be
  // taken for the output.
  for (const char* name : {"NOTES.TXT", "readme"}) {
    WriteFile(dir_ / "in.uue", std::string("begin 644 ") + name + "\r\n#86)C\r\n`\r\nend\r\n");
    EXPECT_EQ(RunVCode(dir_, {"D", "in.uue"}).exit_code, 0);
    EXPECT_EQ(ReadFile(dir_ / name), "abc") << name;
  }
  EXPECT_EQ(ReadFile(dir_ / "notes.txt"), "my notes");
  EXPECT_EQ(ReadFile(dir_ / "README"), "my readme");
}

TEST_F(VCode, NamesWithBlanksAndNationalLettersComeBackAsTheyWere) {
  struct Case {
    std::string name, encoded;
  };
  // "ä" has its capital in the output's name, while "ł", "ó" and "ź" stay as they are. The begin
  // line holds the original name, so decoding restores it whatever the encoded file is called.
  const std::vector<Case> cases = {
      {"my file.bin", "MY FILE.UUE"},
      {"\xC3\xA4.bin", "\xC3\x84.UUE"},                  // "ä.bin" gives "Ä.UUE", both UTF-8
      {"\xC5\x82\xC3\xB3" "d\xC5\xBA.txt", "\xC5\x82\xC3\xB3" "D\xC5\xBA.UUE"},  // "łódź": ASCII letters only
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / c.name, "contents of " + c.name);
    ASSERT_EQ(RunVCode(dir_, {"E", c.name}).exit_code, 0);
    const std::string text = ReadFile(dir_ / c.encoded);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "begin 644 " + c.name) << c.name;
    // Without this the comparison below could read the original and not what the decoder wrote.
    fs::remove(dir_ / c.name);
    ASSERT_EQ(RunVCode(dir_, {"D", c.encoded}).exit_code, 0);
    EXPECT_EQ(ReadFile(dir_ / c.name), "contents of " + c.name);
  }
  // A Linux encoder's UTF-8 name stays UTF-8.
  if (RunShell("command -v uuencode", dir_.string()).exit_code == 0) {
    WriteFile(dir_ / "data.bin", "xyz");
    // The second argument is the name that uuencode puts in the begin line; the text itself goes
    // to standard output.
    ASSERT_EQ(RunShell("uuencode data.bin '\xC3\xA4-shar.bin' > shar.uue", dir_.string()).exit_code, 0);
    ASSERT_EQ(RunVCode(dir_, {"D", "shar.uue"}).exit_code, 0);
    EXPECT_EQ(ReadFile(dir_ / "\xC3\xA4-shar.bin"), "xyz");
  }
}

TEST_F(VCode, APlantedLinkIsReplacedAndItsTargetLeftAlone) {
  // Lies beside the scratch directory and not in it, so TearDown does not remove it; the test does
  // so itself. The checks before that are EXPECTs, which let the test go on to the removal when
  // they fail.
  const fs::path victim = dir_.string() + ".victim";
  WriteFile(victim, "someone else's file");
  fs::create_symlink(victim, dir_ / "PLING.WAV");
  WriteFile(dir_ / "in.uue", "begin 644 PLING.WAV\r\n#86)C\r\n`\r\nend\r\n");
  EXPECT_EQ(RunVCode(dir_, {"D", "in.uue"}).exit_code, 0);
  EXPECT_EQ(ReadFile(victim), "someone else's file");
  fs::remove(victim);
  // Reading the name alone would follow a link. This shows that the link itself gave way to a
  // regular file.
  EXPECT_FALSE(fs::is_symlink(dir_ / "PLING.WAV"));
  EXPECT_EQ(ReadFile(dir_ / "PLING.WAV"), "abc");
}

}  // namespace
}  // namespace uucode
