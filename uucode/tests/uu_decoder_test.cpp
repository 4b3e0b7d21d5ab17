/*
 * Runs texts line by line through the decoder and checks the bytes, the failure and its line
 * number, and the name and mode of the header. Most tests go through Decode, which gathers one run
 * in an Outcome; two drive Feed and Finish by hand to see the flags of single steps. The decoder
 * keeps state between lines: it looks for a begin line, reads data, then expects "`" and "end" for
 * UU or "====" for Base64. The last tests compare it with a plain reference encoding and with the
 * encoders.
 */
#include "uucode/uu_decoder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "uucode/base64_encoder.h"
#include "uucode/tests/uu_reference.h"
#include "uucode/uu_encoder.h"

namespace uucode {
namespace {

// What one run leaves. No failure means success, with failure_line 0; after a failure, bytes still
// holds the whole groups decoded before it.
struct Outcome {
  std::string bytes;
  std::optional<DecodeFailure> failure;
  uint64_t failure_line = 0;
  std::string name;
  uint16_t mode = 0;
};

Outcome Decode(const std::vector<std::string>& lines) {
  UuDecoder decoder;
  ByteBuffer out;
  Outcome outcome;
  bool finished = false;
  for (const auto& line : lines) {
    const DecodeStep step = decoder.Feed(line, out);
    // A step that fails or is done ends the run, so lines after it are not fed: the "garbage"
    // behind "====" never gets to the decoder.
    if (step.failure() || step.done()) {
      outcome.failure = step.failure();
      finished = true;
      break;
    }
  }
  if (!finished) outcome.failure = decoder.Finish().failure();
  outcome.bytes.assign(out.Bytes().begin(), out.Bytes().end());
  outcome.failure_line = decoder.FailureLine();
  outcome.name = decoder.FileName();
  outcome.mode = decoder.Mode();
  return outcome;
}

using F = DecodeFailure;

TEST(UuDecoder, Texts) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string bytes;
    std::optional<F> failure;
    uint64_t failure_line;
    std::string name;
  };
  // Built with a count because a literal "\0" would turn into an empty string.
  const std::string zero_byte(1, '\0');
  // In "#86)C" the "#" is 35 - 32 = 3 bytes, and the rest stands for 24, 22, 9 and 35: 24 * 4 + 22
  // / 16 = 97, 6 * 16 + 9 / 4 = 98 and 1 * 64 + 35 = 99, so "abc". "&" promises 6 bytes, or 8
  // characters; "86)C86" has 6, so its first group is kept and the line is too short. When the
  // text or its end is missing, the failure line is the last line read.
  const std::vector<Case> cases = {
      {"grave accent ends the data", {"begin 644 a.bin", "#86)C", "`", "end"}, "abc", {}, 0, "a.bin"},
      {"blank ends the data", {"begin 644 a.bin", "#86)C", " ", "end"}, "abc", {}, 0, "a.bin"},
      {"blanks stand for zero", {"begin 644 z", "!    ", "`", "end"}, zero_byte, {}, 0, "z"},
      {"mail headers before begin", {"From: a@b", "Subject: x", "", "begin 600 f", "!_P``", "`", "end"}, "\xFF", {}, 0, "f"},
      {"characters beyond the count are ignored", {"begin 644 f", "!86)C~~~", "`", "endless"}, "a", {}, 0, "f"},
      {"blanks around the fields", {"begin    644   f   x  ", "`", "end"}, "", {}, 0, "f   x"},
      {"capital BEGIN is no begin line", {"BEGIN 644 f", "#86)C", "`", "end"}, "", F::NothingToDecode, 4, ""},
      {"no lines at all", {}, "", F::NothingToDecode, 0, ""},
      {"begin as the last line", {"x", "begin 644 f"}, "", F::NothingToDecode, 2, ""},
      {"no name", {"begin 644", "`", "end"}, "", F::IncompleteHeader, 1, ""},
      {"no mode", {"x", "begin   ", "`", "end"}, "", F::IncompleteHeader, 2, ""},
      {"blank line among the data", {"begin 644 f", "#86)C", "", "`"}, "abc", F::BlankLine, 3, "f"},
      {"text stops inside the data", {"begin 644 f", "#86)C"}, "abc", F::BlankLine, 2, "f"},
      {"line shorter than its count", {"begin 644 f", "#86)"}, "", F::LineTooShort, 2, "f"},
      {"groups before a short one are kept", {"begin 644 f", "&86)C86", "`", "end"}, "abc", F::LineTooShort, 2, "f"},
      {"lower-case length character", {"begin 644 f", "a86)C", "`", "end"}, "", F::IllegalCharacter, 2, "f"},
      {"character above 96", {"begin 644 f", "#86)c", "`", "end"}, "", F::IllegalCharacter, 2, "f"},
      {"control character before the line ends", {"begin 644 f", "#8\t", "`", "end"}, "", F::IllegalCharacter, 2, "f"},
      {"eight-bit character", {"begin 644 f", "#86)\xC3", "`", "end"}, "", F::IllegalCharacter, 2, "f"},
      {"no end line", {"begin 644 f", "#86)C", "`"}, "abc", F::AbnormalEnd, 3, "f"},
      {"END in capitals", {"begin 644 f", "`", "END"}, "", F::AbnormalEnd, 3, "f"},
      {"end line too short", {"begin 644 f", "`", "en"}, "", F::AbnormalEnd, 3, "f"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Decode(c.lines);
    EXPECT_EQ(outcome.bytes, c.bytes) << c.what;
    EXPECT_EQ(outcome.failure, c.failure) << c.what;
    EXPECT_EQ(outcome.failure_line, c.failure_line) << c.what;
    EXPECT_EQ(outcome.name, c.name) << c.what;
  }
}

// A begin line is a header only with a mode of three or four octal digits;
// any other "begin " line is prose, and the search goes on.
TEST(UuDecoder, OnlyAnOctalModeMakesABeginLineAHeader) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<F> failure;
    uint64_t failure_line;
    uint16_t mode;
  };
  const std::vector<Case> cases = {
      {{"begin work tomorrow, please.", "begin 644 f", "#86)C", "`", "end"}, {}, 0, 0644},
      {{"begin 0755 f", "`", "end"}, {}, 0, 0755},
      {{"begin 4755 f", "`", "end"}, {}, 0, 04755},  // given as read; the program drops set-ID
      {{"begin 600 f", "`", "end"}, {}, 0, 0600},
      {{"begin 64 f", "`", "end"}, F::NothingToDecode, 3, 0},
      {{"begin 64444 f", "`", "end"}, F::NothingToDecode, 3, 0},
      {{"begin 648 f", "`", "end"}, F::NothingToDecode, 3, 0},
      {{"begin -rw-r--r-- f", "`", "end"}, F::NothingToDecode, 3, 0},
      {{"begin-base64 to explain", "begin-base64 640 f", "YWJj", "===="}, {}, 0, 0640},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Decode(c.lines);
    EXPECT_EQ(outcome.failure, c.failure) << c.lines.front();
    EXPECT_EQ(outcome.failure_line, c.failure_line) << c.lines.front();
    EXPECT_EQ(outcome.mode, c.mode) << c.lines.front();
  }
}

TEST(UuDecoder, Base64Texts) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string bytes;
    std::optional<F> failure;
    uint64_t failure_line;
  };
  const std::vector<Case> cases = {
      {"three bytes", {"begin-base64 644 a", "YWJj", "===="}, "abc", {}, 0},
      {"empty file", {"begin-base64 644 a", "===="}, "", {}, 0},
      {"padding", {"begin-base64 644 a", "YWJjZA==", "===="}, "abcd", {}, 0},
      {"one pad", {"begin-base64 644 a", "YWJjZGU=", "===="}, "abcde", {}, 0},
      {"groups across lines", {"begin-base64 644 a", "YWJjZ", "GVm", "===="}, "abcdef", {}, 0},
      {"a padded group, then more", {"begin-base64 644 a", "YQ==YWJj", "===="}, "aabc", {}, 0},
      {"unpadded end", {"begin-base64 644 a", "YWJjZA", "===="}, "abcd", {}, 0},
      {"what follows ==== is not read", {"begin-base64 644 a", "YWJj", "====", "garbage"}, "abc", {}, 0},
      {"mail headers first", {"From: x", "", "begin-base64 600 a", "/w==", "===="}, "\xFF", {}, 0},
      {"blank inside", {"begin-base64 644 a", "YW Jj", "===="}, "", F::IllegalBase64Character, 2},
      {"letters after a pad", {"begin-base64 644 a", "YWJj", "YW=j", "===="}, "abc", F::IllegalBase64Character, 3},
      {"pad too early", {"begin-base64 644 a", "Y===", "===="}, "", F::IllegalBase64Character, 2},
      {"UU characters", {"begin-base64 644 a", "#86)C", "===="}, "", F::IllegalBase64Character, 2},
      {"a lone last character", {"begin-base64 644 a", "YWJjZ", "===="}, "abc", F::LineTooShort, 2},
      {"blank line", {"begin-base64 644 a", "YWJj", "", "===="}, "abc", F::BlankLine, 3},
      {"no ====", {"begin-base64 644 a", "YWJj", "end"}, "abc", F::MissingEndMarker, 3},
      {"capital BEGIN-BASE64", {"BEGIN-BASE64 644 a", "YWJj", "===="}, "", F::NothingToDecode, 3},
      {"no name", {"begin-base64 644", "YWJj", "===="}, "", F::IncompleteHeader, 1},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Decode(c.lines);
    EXPECT_EQ(outcome.bytes, c.bytes) << c.what;
    EXPECT_EQ(outcome.failure, c.failure) << c.what;
    EXPECT_EQ(outcome.failure_line, c.failure_line) << c.what;
  }
}

TEST(UuDecoder, Base64StepsEndAtTheMarker) {
  UuDecoder decoder;
  ByteBuffer out;
  decoder.Feed("begin-base64 644 f", out);
  EXPECT_TRUE(decoder.Feed("YWJj", out).header());
  EXPECT_EQ(decoder.Format(), TextFormat::Base64);
  const DecodeStep end = decoder.Feed("====", out);
  // Unlike UU text, where "`" ends the data and "end" finishes the run, one line does both here.
  EXPECT_TRUE(end.data_end() && end.done());
  EXPECT_FALSE(decoder.Finish().failure());
}

TEST(UuDecoder, HeaderNamesStayInTheOutputDirectory) {
  struct Case {
    std::string header;
    std::optional<std::string> name;  // nullopt: refused as an incomplete header
  };
  // The name is what follows the last "/", "\" or drive colon. "a/.." leaves ".." and "dir/"
  // leaves nothing; both are refused rather than replaced by another name.
  const std::vector<Case> cases = {
      {"begin 644 ../x", "x"},        {"begin 644 /etc/x", "x"},   {"begin 644 C:\\X", "X"},
      {"begin 644 DIR\\X", "X"},      {"begin 644 C:X", "X"},      {"begin 644 ../../a/b/c.txt", "c.txt"},
      {"begin 644 ..", std::nullopt}, {"begin 644 .", std::nullopt}, {"begin 644 dir/", std::nullopt},
      {"begin 644 a/..", std::nullopt}, {"begin 644 C:", std::nullopt}, {"begin 644 ..\\.", std::nullopt},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Decode({c.header, "`", "end"});
    if (c.name) {
      EXPECT_EQ(outcome.failure, std::nullopt) << c.header;
      EXPECT_EQ(outcome.name, *c.name) << c.header;
    } else {
      EXPECT_EQ(outcome.failure, F::IncompleteHeader) << c.header;
      EXPECT_EQ(outcome.failure_line, 1u) << c.header;
    }
  }
}

// The name is the rest of the line without trailing blanks, with "_" for
// what would hide the file or act on the screen or the listing.
TEST(UuDecoder, HeaderNameIsTheRestOfTheLineWithoutTrailingBlanks) {
  struct Case {
    std::string header, name;
  };
  // One unwanted character gives one "_", whatever its length: E2 80 AE is three bytes, C2 9B two
  // and 1B one. The lone 8E is kept, because a C1 control counts only when written as UTF-8. A
  // leading dot is judged after the directories are cut off, as "dir/.profile" shows.
  const std::vector<Case> cases = {
      {"begin 644 MY FILE.BIN", "MY FILE.BIN"},
      {"begin 644    two  blanks.txt   ", "two  blanks.txt"},
      {"begin 600 \xC3\xA4.bin", "\xC3\xA4.bin"},  // UTF-8 bytes as they stand
      {"begin 644 \x8E.BIN", "\x8E.BIN"},          // and code page 437 ones too
      {"begin 644 dir/a b", "a b"},
      // What would hide the file or act on the screen or the listing: "_".
      {"begin 644 .bashrc", "_bashrc"},
      {"begin 644 dir/.profile", "_profile"},
      {"begin 644 a.b.", "a.b."},  // only a dot in front hides a file
      {"begin 644 esc\x1b[2Jx", "esc_[2Jx"},
      {"begin 644 tab\there", "tab_here"},
      {"begin 644 del\x7f", "del_"},
      {"begin 644 \xe2\x80\xaetxt.exe", "_txt.exe"},     // right-to-left override
      {"begin 644 zero\xe2\x80\x8bwidth", "zero_width"},  // zero-width space
      {"begin 644 isolate\xe2\x81\xa6x", "isolate_x"},   // left-to-right isolate
      {"begin 644 c1\xc2\x9bx", "c1_x"},                   // a C1 control as UTF-8
      {"begin 644 \xc3\xa4\xe2\x82\xac.txt", "\xc3\xa4\xe2\x82\xac.txt"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Decode({c.header, "`", "end"});
    EXPECT_EQ(outcome.failure, std::nullopt) << c.header;
    EXPECT_EQ(outcome.name, c.name) << c.header;
  }
}

TEST(UuDecoder, StepsTellTheProgramWhatHappened) {
  UuDecoder decoder;
  ByteBuffer out;
  EXPECT_FALSE(decoder.Feed("begin 644 f", out).header());  // held until the next line comes
  // The waiting header and the first data line arrive in one step, so both flags are set at once.
  const DecodeStep first = decoder.Feed("#86)C", out);
  EXPECT_TRUE(first.header() && first.data_line() && !first.data_end());
  const DecodeStep terminator = decoder.Feed("`", out);
  EXPECT_TRUE(terminator.data_line() && terminator.data_end());
  const DecodeStep end = decoder.Feed("end", out);
  EXPECT_TRUE(end.done() && !end.data_line());
  EXPECT_FALSE(decoder.Feed("#86)C", out).data_line());  // ignored after "end"
  EXPECT_FALSE(decoder.Finish().failure());
  // Three bytes, not six: the repeated line after "end" added nothing.
  EXPECT_EQ(out.Size(), 3u);
}

TEST(UuDecoder, LongestLengthCharacterCarriesSixtyThreeBytes) {
  // "_" is 95 - 32 = 63, which needs 63 / 3 = 21 groups. Each "`" is 96 - 32 = 64 and counts as 0,
  // so the bytes are all zero. The encoder's full lines stop at 45 bytes, so the round trip below
  // never gets here.
  std::string line = "_";
  for (int i = 0; i < 21; ++i) line += "````";
  const Outcome outcome = Decode({"begin 644 f", line, "`", "end"});
  EXPECT_EQ(outcome.failure, std::nullopt);
  EXPECT_EQ(outcome.bytes, std::string(63, '\0'));
}

TEST(UuDecoder, EveryLengthEveryBadCharacterEveryCut) {
  // Lines of 1 to 63 bytes go through the vector path from four groups on;
  // a bad character or a cut anywhere must give the message of the first
  // character that fails, with the bytes of the groups before it.
  std::mt19937 random(13);
  for (size_t n = 1; n <= 63; ++n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string line = testing_support::ReferenceDataLine(bytes);
    const std::string all(bytes.begin(), bytes.end());
    // Position 0 is the length character, so pos - 1 data characters stand before pos, and only
    // whole groups of them give bytes: pos 6 has 5 before it, one group, 3 bytes.
    const auto kept_before = [&](size_t pos) { return all.substr(0, std::min(n, (pos - 1) / 4 * 3)); };

    // "~" is 126, above the highest legal 96, yet it stands beyond the counted groups and must not
    // be looked at.
    const Outcome whole = Decode({"begin 644 f", line + "~~", "`", "end"});
    ASSERT_EQ(whole.failure, std::nullopt) << n;
    ASSERT_EQ(whole.bytes, all) << n;
    // Starts at 1, since another length character would change the count itself.
    for (size_t pos = 1; pos < line.size(); ++pos) {
      // 97 and 31 are the neighbours of the legal range 32 to 96; A0 would pass as a blank if its
      // top bit were dropped.
      for (const char bad : {'a', '\x1f', '\xa0'}) {
        std::string broken = line;
        broken[pos] = bad;
        const Outcome outcome = Decode({"begin 644 f", broken, "`", "end"});
        ASSERT_EQ(outcome.failure, F::IllegalCharacter) << n << " at " << pos;
        ASSERT_EQ(outcome.bytes, kept_before(pos)) << n << " at " << pos;
      }
      // The cut keeps pos characters, the length character among them, so the same formula holds.
      // Losing only padding is too short as well: for n = 1, "!" with three characters after it
      // fails.
      const Outcome cut = Decode({"begin 644 f", line.substr(0, pos), "`", "end"});
      ASSERT_EQ(cut.failure, F::LineTooShort) << n << " cut at " << pos;
      ASSERT_EQ(cut.bytes, kept_before(pos)) << n << " cut at " << pos;
    }
  }
}

// Both texts, every length up to 200 and a few longer ones.
TEST(UuDecoder, RestoresWhatTheEncodersWrote) {
  std::mt19937 random(11);
  std::vector<size_t> sizes(201);
  std::iota(sizes.begin(), sizes.end(), size_t{0});
  sizes.insert(sizes.end(), {1000, 4096, 100000});
  for (const bool base64 : {false, true}) {
    for (const size_t size : sizes) {
      std::vector<uint8_t> bytes(size);
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
      const std::string_view line_end = base64 ? "\n" : "\r\n";
      // The begin-line functions return no line end, so the one that the encoder in use writes is
      // added: LF for Base64, CR LF for UU.
      std::string text = (base64 ? Base64BeginLine("F.BIN") : UuBeginLine("F.BIN")) + std::string(line_end);
      if (base64) {
        Base64Encoder encoder;
        encoder.Encode(bytes, text);
        encoder.Finish(text);
        text += "====\n";
      } else {
        UuEncoder encoder;
        encoder.Encode(bytes, text);
        // Finish writes the rest of the data and the "`" line; the "end" line is the caller's
        // part.
        encoder.Finish(text);
        text += "end\r\n";
      }
      std::vector<std::string> lines;
      // Needs a text that ends with line_end: otherwise find returns npos, and adding the length
      // wraps pos back to the start.
      for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find(line_end, pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + line_end.size();
      }
      const Outcome outcome = Decode(lines);
      EXPECT_EQ(outcome.failure, std::nullopt) << size << ", base64 " << base64;
      EXPECT_EQ(outcome.bytes, std::string(bytes.begin(), bytes.end())) << size << ", base64 " << base64;
      EXPECT_EQ(outcome.name, "F.BIN");
    }
  }
}

}  // namespace
}  // namespace uucode
