#include "platform/terminal/console.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/command_line.h"
#include "platform/dos/cp437.h"
#include "platform/terminal/console_charset.h"
#include "platform/terminal/plain_lines.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/visible_text.h"

namespace platform {
namespace {

std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// Used in failure messages, so that a control byte under test is printed as digits instead of
// acting on the terminal that shows the test log.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += ' ';
  }
  return out;
}

// Bytes that a terminal takes as (the start of) a control: C0, DEL, and the
// C1 controls, raw or as UTF-8.
bool HoldsControl(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A byte from 80h to 9Fh counts only at the start or right after C2h, because inside a longer
    // UTF-8 character it is a plain continuation byte. The line glyph E2 94 80 therefore passes,
    // while C2 9B is caught.
    const bool c1 = b >= 0x80 && b <= 0x9F && (i == 0 || static_cast<unsigned char>(bytes[i - 1]) == 0xC2);
    if (b < 0x20 || b == 0x7F || c1) return true;
  }
  return false;
}

TEST(VisibleText, EveryByteAloneShowsAsAPrintableCharacter) {
  for (int b = 0; b < 256; ++b) {
    // Built with a length, so that byte 0 gives a string of one character and not an empty one.
    const std::string byte(1, static_cast<char>(b));
    const std::u32string shown = VisibleText(byte);
    ASSERT_EQ(shown.size(), 1u) << "byte " << b;
    // Printable ASCII stands for itself and zero becomes a blank; the rest, DEL (7Fh) included,
    // takes its glyph from the code page table.
    const char32_t expected = b >= 0x20 && b < 0x7F ? char32_t(b) : b == 0 ? U' ' : kCp437ToUnicode[b];
    EXPECT_EQ(shown[0], expected) << "byte " << b;
    EXPECT_FALSE(HoldsControl(Utf8Of(shown))) << "byte " << b << " gives " << Hex(Utf8Of(shown));
  }
}

// Valid UTF-8 is decoded, but bytes that form no valid sequence are shown one by one as code page
// 437: the overlong C0 AF gives two glyphs, not a slash. Valid sequences that would act unseen,
// such as C2 9B or the byte order mark, are also split into glyphs. Some literals are cut in two
// because a hex escape would swallow following digits, as in 9B before "31m".
TEST(VisibleText, ControlsShowAsTheirDosGlyphsAndUtf8AsItsCharacters) {
  struct Case {
    const char* bytes;
    const char* shown;  // UTF-8
  } cases[] = {
      {"Foo \x1b[2J\x1b]0;pwned\x07", "Foo ←[2J←]0;pwned•"},
      {"a\rb\nc\bd\te\x7f", "a♪b◙c◘d○e⌂"},
      {"\xC5\x82\xC3\xB3" "d\xC5\xBA.txt", "łódź.txt"},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "Привет"},
      {"\xF0\x9F\x98\x80", "😀"},
      {"caf\xE9", "cafΘ"},                    // Latin-1, not UTF-8
      {"\x8E" "RGER.CFG", "ÄRGER.CFG"},        // a code page 437 name
      {"\x9B" "31m", "¢31m"},                  // C1 CSI, raw
      {"\xC2\x9B" "31m", "┬¢31m"},             // C1 CSI as UTF-8
      {"\xC0\xAF", "└»"},                      // overlong "/"
      {"\xED\xA0\x80", "φáÇ"},                 // a surrogate
      {"\xF4\x90\x80\x80", "⌠ÉÇÇ"},            // beyond U+10FFFF
      {"ab\xC3", "ab├"},                       // cut short
      {"\xEF\xBB\xBFSound", "∩╗┐Sound"},       // a byte order mark shows
      {"a\xE2\x80\xAE" "cba", "aΓÇ«cba"},        // so does a right-to-left override
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Of(VisibleText(c.bytes)), c.shown) << Hex(c.bytes);
}

TEST(ConsoleCharset, SetsWithoutTheGlyphsGetAsciiStandIns) {
  const ConsoleCharset ascii = ConsoleCharset::Named("ANSI_X3.4-1968");
  const ConsoleCharset latin1 = ConsoleCharset::Named("ISO-8859-1");
  const ConsoleCharset unknown = ConsoleCharset::Named("NO-SUCH-SET");
  struct Case {
    uint8_t cp437;
    const char* in_ascii;
    const char* in_latin1;
  } cases[] = {
      {'A', "A", "A"},
      {0xC4, "-", "-"},      // horizontal line
      {0xCD, "-", "-"},      // double horizontal line
      {0xB3, "|", "|"},      // vertical line
      {0xBA, "|", "|"},      // double vertical line
      {0xDA, "+", "+"},      // corner
      {0xC5, "+", "+"},      // cross
      {0x82, "?", "\xE9"},   // e acute
      {0xE1, "?", "\xDF"},   // sharp s
      {0xB1, ":", ":"},      // medium shade
      {0x1B, "<", "<"},      // left arrow glyph
      {0x03, "?", "?"},      // heart: no stand-in
      {0x00, " ", " "},      // a blank cell
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ascii.Glyph(c.cp437), c.in_ascii) << int(c.cp437);
    EXPECT_EQ(latin1.Glyph(c.cp437), c.in_latin1) << int(c.cp437);
    EXPECT_EQ(unknown.Glyph(c.cp437), c.in_ascii) << int(c.cp437);
  }
  std::string text;
  latin1.AppendCharacter(text, U'ł');
  latin1.AppendCharacter(text, U'ó');
  ascii.AppendCharacter(text, U'ó');
  EXPECT_EQ(text, "?\xF3?");
}

// Every glyph beyond ASCII that a utility draws (frames and rules, the
// logo, V-CODE's banner and bar, V-INFO's screen test, VanCostNL's field,
// bullets, V-COLOR's grid, mark and arrows) keeps its meaning where the set
// lacks it: shades and blocks stay apart, marks stay marks.
TEST(ConsoleCharset, EveryDrawnGlyphHasAStandInThatKeepsItsMeaning) {
  struct Case {
    uint8_t cp437;
    char stand_in;
  } cases[] = {
      // single, double and mixed frames, V-INFO's column rules
      {0xDA, '+'}, {0xBF, '+'}, {0xC0, '+'}, {0xD9, '+'}, {0xC4, '-'}, {0xB3, '|'}, {0xC3, '+'}, {0xB4, '+'},
      {0xC9, '+'}, {0xBB, '+'}, {0xC8, '+'}, {0xBC, '+'}, {0xCD, '-'}, {0xBA, '|'}, {0xCC, '+'}, {0xB9, '+'},
      {0xD5, '+'}, {0xB8, '+'}, {0xD4, '+'}, {0xBE, '+'}, {0xC6, '+'}, {0xB5, '+'},
      {0xD6, '+'}, {0xB7, '+'}, {0xD3, '+'}, {0xBD, '+'}, {0xC7, '+'}, {0xB6, '+'}, {0xC2, '+'}, {0xC1, '+'},
      // shades and blocks: the logo, the banner, the bar, the field, the screen test
      {0xB0, '.'}, {0xB1, ':'}, {0xB2, '%'}, {0xDB, '#'}, {0xDC, '_'}, {0xDF, '"'},
      // the small square (bullets, the colour grid), the current-colour mark
      {0xFE, 'o'}, {0x0F, '*'},
      // the colour dialog's arrows
      {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},
      // triangles and bullets
      {0x1E, '^'}, {0x1F, 'v'}, {0x10, '>'}, {0x11, '<'}, {0x07, '*'}, {0xF9, '*'},
  };
  const ConsoleCharset ascii = ConsoleCharset::Named("ANSI_X3.4-1968");
  const ConsoleCharset latin1 = ConsoleCharset::Named("ISO-8859-1");
  for (const Case& c : cases) {
    const std::string expected(1, c.stand_in);
    EXPECT_EQ(ascii.Glyph(c.cp437), expected) << "byte " << int(c.cp437);
    EXPECT_EQ(latin1.Glyph(c.cp437), expected) << "byte " << int(c.cp437);
    EXPECT_EQ(AsciiStandIn(Cp437Glyph(c.cp437)), c.stand_in) << "byte " << int(c.cp437);
  }
}

TEST(ConsoleCharset, NoGlyphInAnySetSendsAControlAndAsciiGetsOnlyAscii) {
  // A stateful set (ISO-2022-JP) would switch with ESC sequences: its
  // characters beyond ASCII get stand-ins instead.
  for (const char* name : {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-1", "KOI8-R", "ISO-2022-JP", "NO-SUCH-SET"}) {
    const ConsoleCharset set = ConsoleCharset::Named(name);
    for (int b = 0; b < 256; ++b) {
      const std::string_view glyph = set.Glyph(static_cast<uint8_t>(b));
      // An empty glyph would let the byte loop below pass without checking anything.
      ASSERT_FALSE(glyph.empty()) << name << " byte " << b;
      for (unsigned char c : glyph) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << name << " byte " << b << ": " << Hex(glyph);
      // Only UTF-8 gets the C1 check, since single-byte sets may use 80h to 9Fh for characters;
      // KOI8-R keeps box drawing there.
      if (set.IsUtf8()) {
        EXPECT_FALSE(HoldsControl(glyph)) << "byte " << b << ": " << Hex(glyph);
      }
    }
  }
  const ConsoleCharset ascii = ConsoleCharset::Named("ANSI_X3.4-1968");
  for (int b = 0; b < 256; ++b) {
    for (unsigned char c : ascii.Glyph(static_cast<uint8_t>(b))) EXPECT_LT(c, 0x80) << "byte " << b;
  }
  EXPECT_TRUE(ConsoleCharset::Named("utf8").IsUtf8());
  EXPECT_EQ(ConsoleCharset::Utf8().Glyph(0xC4), "─");
}

TEST(Console, TerminalTextKeepsCursorMovesAndShowsOtherControlsAsGlyphs) {
  const ConsoleCharset utf8 = ConsoleCharset::Utf8();
  const ConsoleCharset ascii = ConsoleCharset::Named("ANSI_X3.4-1968");
  struct Case {
    std::string cp437;
    const char* in_utf8;
    const char* in_ascii;
  } cases[] = {
      {"\r\xC4\xFE V\x08", "\r─■ V\b", "\r-o V\b"},
      {"line\r\n", "line\r\n", "line\r\n"},
      {"\x1b[2J\x07\t", "←[2J•○", "<[2J*o"},
      {std::string("\0x", 2), " x", " x"},
  };
  for (const auto& c : cases) {
    std::string in_utf8, in_ascii;
    AppendTerminalText(in_utf8, c.cp437, utf8);
    AppendTerminalText(in_ascii, c.cp437, ascii);
    EXPECT_EQ(in_utf8, c.in_utf8) << Hex(c.cp437);
    EXPECT_EQ(in_ascii, c.in_ascii) << Hex(c.cp437);
  }
}

TEST(TerminalCapabilities, FromTermAndItsTerminfoEntry) {
  struct Case {
    const char* term;
    std::optional<TerminfoEntry> entry;
    TerminalCapabilities expected;
  } cases[] = {
      {nullptr, std::nullopt, {false, false}},
      {"", std::nullopt, {false, false}},
      {"dumb", std::nullopt, {false, false}},
      {"dumb", TerminfoEntry{false, false}, {false, false}},
      {"xterm-256color", TerminfoEntry{true, true}, {true, true}},
      {"xterm-mono", TerminfoEntry{true, false}, {true, false}},
      {"glasstty", TerminfoEntry{false, false}, {false, false}},
      {"tmux-new-name", std::nullopt, {true, true}},  // no entry: an ANSI terminal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CapabilitiesOf(c.term, c.entry), c.expected) << (c.term ? c.term : "unset");
  }
}

TEST(TerminalCapabilities, TheEntriesOfTheMachinesTerminfo) {
  const auto dumb = LookUpTerminfo("dumb");
  const auto mono = LookUpTerminfo("xterm-mono");
  if (!dumb || !mono) GTEST_SKIP() << "no terminfo entries for dumb and xterm-mono here";
  EXPECT_FALSE(dumb->cursor_address);
  EXPECT_FALSE(dumb->colours);
  EXPECT_TRUE(mono->cursor_address);
  EXPECT_FALSE(mono->colours);
  EXPECT_FALSE(LookUpTerminfo("no-such-terminal-anywhere").has_value());
}

// Moves do not erase: a character replaces the one in its column and the rest stays. With six
// blanks after the X, four backspaces and "   7" leave two old blanks, three new ones and the 7.
// Backspace at column one stays put, so "\b\bab\rc" ends as "cb", and trailing blanks are kept.
TEST(PlainLines, RedrawnLinesGoOutAsTheyStandAtTheirEnd) {
  struct Case {
    const char* text;   // CR, BS and LF move; every other byte is a character
    const char* lines;  // what a pipe gets; the open line last, without LF
  } cases[] = {
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"Importing : X      \b\b\b\b   1\b\b\b\b   2\b\b\b\b    \r\n", "Importing : X      \n"},
      {"Importing : X      \b\b\b\b   7\r\nError\r\n\b\b\b\b   8\b\b\b\b    \r\n",
       "Importing : X     7\nError\n    \n"},
      {"                       C:\\DIR\r         1.024     3\r\n", "         1.024     3   C:\\DIR\n"},
      {"#####\r###\r#####\r\n", "#####\n"},
      {"\b\bab\rc", "cb"},
      {"\r\n\n", "\n\n"},
      {"question: ", "question: "},
  };
  const ConsoleCharset utf8 = ConsoleCharset::Utf8();
  for (const auto& c : cases) {
    PlainLines lines(utf8);
    std::string out;
    for (const char* p = c.text; *p; ++p) {
      switch (*p) {
        case '\r': lines.CarriageReturn(); break;
        case '\b': lines.Backspace(); break;
        case '\n': lines.LineFeed(out); break;
        default: lines.Put(static_cast<unsigned char>(*p)); break;
      }
    }
    // Without this call a text with no final line feed, such as the question, would never reach
    // the output.
    lines.TakeOpenLine(out);
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

// What a child process whose standard output and input are pipes writes
// when it runs `body` and ends.
std::string PipedOutputOf(void (*body)()) {
  int out[2], in[2];
  if (pipe(out) != 0 || pipe(in) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(in[0], STDIN_FILENO);
    close(out[0]);
    close(in[1]);
    body();
    std::exit(0);
  }
  close(out[1]);
  close(in[0]);
  close(in[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  waitpid(child, nullptr, 0);
  return text;
}

TEST(Console, AQuestionIsOutBeforeItsReplyAndTheReplyEndsItsLine) {
  EXPECT_EQ(PipedOutputOf([] {
              ConsoleWrite("Sure (Y/N)? ");
              ConsoleFlush();
              ConsoleWriteReply("y");
              ConsoleWriteLine("done");
            }),
            "Sure (Y/N)? y\ndone\n");
}

// The low four bits pick the foreground, the next three the background and the top bit blinking.
// The PC and SGR number red and blue the other way round: 1Eh has background 1, blue, which is 44,
// and foreground 14, yellow, which is 93. The leading 0 clears what an earlier attribute set, such
// as blinking.
TEST(Console, PcAttributesBecomeSgrColours) {
  struct Case {
    uint8_t attribute;
    const char* sgr;
  } cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x1E, "\x1b[0;93;44m"},    // yellow on blue
      {0x4F, "\x1b[0;97;41m"},    // white on red
      {0x8A, "\x1b[0;92;40;5m"},  // blinking light green
  };
  for (const auto& c : cases) EXPECT_EQ(SgrForAttribute(c.attribute), c.sgr) << int(c.attribute);
}

// The conversion is all or nothing: one character without a code page 437 form leaves the whole
// argument as its original bytes, and the flag tells the caller which of the two it holds.
TEST(CommandLine, WordsBecomeCodePage437WhenEveryCharacterExistsThere) {
  struct Case {
    const char* argument;
    const char* text;
    bool is_cp437;
  } cases[] = {
      {"my.cfg", "my.cfg", true},
      {"\xC3\xA4rger.txt", "\x84rger.txt", true},           // "ärger.txt"
      {"\xE6\x97\xA5.cfg", "\xE6\x97\xA5.cfg", false},      // no code page 437 form
      {"caf\xE9", "caf\xE9", false},                        // not UTF-8 at all
  };
  for (const auto& c : cases) {
    CommandWord word = CommandWordFrom(c.argument);
    EXPECT_EQ(word.text, c.text) << c.argument;
    EXPECT_EQ(word.is_cp437, c.is_cp437) << c.argument;
  }
  const char* argv[] = {"/usr/bin/v-cfg", "e", "x.cfg"};
  auto words = CommandLineWords(3, argv);
  // The program's own name is left out, so three arguments give two words and index 1 is the file.
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].text, "x.cfg");
}

}  // namespace
}  // namespace platform
