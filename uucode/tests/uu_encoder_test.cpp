/*
 * Checks the data lines that the encoder appends to a string: a length character, groups of four
 * characters and CR LF, with a last line "`" for zero bytes. EncodeAll makes the text with one
 * Encode call and Finish; the tests compare it with worked literals, with a plain reference
 * encoding and with the text from many small Encode calls. A line that is not yet full has to wait
 * for more input, so Finish must come last.
 */
#include "uucode/uu_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "uucode/tests/uu_reference.h"

namespace uucode {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

std::vector<uint8_t> Counting(size_t count) {
  std::vector<uint8_t> bytes(count);
  // 7 and 256 share no factor, so the values repeat only after 256 bytes and a lost or swapped
  // byte shows.
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

std::string EncodeAll(const std::vector<uint8_t>& bytes) {
  UuEncoder encoder;
  std::string out;
  encoder.Encode(bytes, out);
  encoder.Finish(out);
  return out;
}

TEST(UuEncoder, DataLines) {
  struct Case {
    const char* what;
    std::vector<uint8_t> input;
    std::string expected;
  };
  // FF as the only byte: "!" is 32 + 1, 255 / 4 = 63 gives "_", 3 * 16 = 48 gives "P", and the two
  // unused characters are "`".
  const std::vector<Case> cases = {
      {"empty input: only the zero-length line", {}, "`\r\n"},
      {"one zero byte: grave accents, never blanks", Bytes({0}), "!````\r\n`\r\n"},
      {"one full group", Bytes({'a', 'b', 'c'}), "#86)C\r\n`\r\n"},
      {"a short first group is padded with zeros", Bytes({0xFF}), "!_P``\r\n`\r\n"},
      // 04 is followed by two zero bytes: 04 00 00 -> "!```".
      {"four bytes: the last group is padded with zeros", Bytes({1, 2, 3, 4}), "$`0(#!```\r\n`\r\n"},
      {"two bytes after a group: one zero byte", Bytes({1, 2, 3, 4, 5}), "%`0(#!`4`\r\n`\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeAll(c.input), c.expected) << c.what;
}

TEST(UuEncoder, LineLengthsAroundFortyFive) {
  // 45 bytes fill one line of "M" + 60 characters; the 46th starts a line "!".
  for (size_t size : {44u, 45u, 46u, 90u, 91u}) {
    const std::string text = EncodeAll(Counting(size));
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
      const size_t end = text.find("\r\n", pos);
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    // Rounds up: 45 bytes give 89 / 45 = 1 line, 46 give 90 / 45 = 2. The "`" line makes one more.
    const size_t data_lines = (size + 44) / 45;
    ASSERT_EQ(lines.size(), data_lines + 1) << size;
    for (size_t i = 0; i < data_lines; ++i) {
      const size_t carried = std::min<size_t>(45, size - i * 45);
      EXPECT_EQ(lines[i][0], static_cast<char>(32 + carried)) << size;
      // A full line has 1 + 47 / 3 * 4 = 61 characters; the one byte left over from 46 still takes
      // a whole group, 1 + 4.
      EXPECT_EQ(lines[i].size(), 1 + (carried + 2) / 3 * 4) << size;
    }
    EXPECT_EQ(lines.back(), "`");
  }
}

// Every length: each data line is the group formula over its bytes, the
// last group padded with zero bytes (so its unused characters are grave
// accents, as Python's binascii requires).
TEST(UuEncoder, EveryLineFollowsTheGroupFormulaWithZeroPadding) {
  for (size_t size = 0; size <= 200; ++size) {
    const std::vector<uint8_t> bytes = Counting(size);
    std::string expected;
    for (size_t line = 0; line < size; line += 45) {
      expected += testing_support::ReferenceDataLine({bytes.begin() + line, bytes.begin() + std::min(size, line + 45)});
      expected += "\r\n";
    }
    expected += "`\r\n";
    EXPECT_EQ(EncodeAll(bytes), expected) << size;
  }
}

TEST(UuEncoder, ChunkedInputGivesTheSameText) {
  std::mt19937 random(7);
  for (size_t size : {0u, 1u, 44u, 45u, 46u, 200u, 1000u}) {
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string whole = EncodeAll(bytes);
    // Chunks below, just above and over twice the line length leave different remainders between
    // calls. Size 0 makes no Encode call, so Finish alone must write the "`" line.
    for (size_t chunk : {1u, 2u, 44u, 46u, 97u}) {
      UuEncoder encoder;
      std::string out;
      for (size_t pos = 0; pos < size; pos += chunk) {
        encoder.Encode(std::span<const uint8_t>(bytes).subspan(pos, std::min(chunk, size - pos)), out);
      }
      encoder.Finish(out);
      EXPECT_EQ(out, whole) << "size " << size << " chunk " << chunk;
    }
  }
}

TEST(UuEncoder, FullLinesFollowTheGroupFormula) {
  std::mt19937 random(5);
  std::vector<uint8_t> bytes(45 * 40);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  // Each group is 0, 255, 255, so its values are 0, 15, 63 and 63, written "`/__": both ends of
  // the character range.
  for (size_t i = 0; i < 45; ++i) bytes[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 255);  // extreme values
  std::string expected;
  for (size_t line = 0; line < bytes.size(); line += 45) {
    expected += testing_support::ReferenceDataLine({bytes.begin() + line, bytes.begin() + line + 45});
    expected += "\r\n";
  }
  expected += "`\r\n";
  EXPECT_EQ(EncodeAll(bytes), expected);
}

TEST(UuEncoder, BeginLine) {
  EXPECT_EQ(UuBeginLine("PLING.WAV"), "begin 644 PLING.WAV");
  // No line end or escape sequence of a name reaches the text.
  EXPECT_EQ(UuBeginLine("a\nb\rc\x1b[0m\x7f\xc3\xa4.txt"), "begin 644 a_b_c_[0m_\xc3\xa4.txt");
}

}  // namespace
}  // namespace uucode
