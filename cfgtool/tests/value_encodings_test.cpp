// Each encoding's writer and reader on the cases that tell them apart:
// widths, counted strings with bytes beyond the length, hexadecimal bytes
// past their capacity, flags, and node addresses that borrow User__1's zone
// and net.

#include "cfgtool/value_encodings.h"

#include <gtest/gtest.h>

#include <vector>

namespace cfgtool {
namespace {

using Bytes = std::vector<std::uint8_t>;
using enum Encoding;

// The bytes of a counted text field: the length first, then the text, then the filler up to the
// capacity, so Counted("ab", 4) is 2, 'a', 'b', '#', '#'. The visible filler shows whether a
// writer reads, or a reader changes, bytes beyond the length. The text must fit the capacity,
// since the copy checks no bounds.
Bytes Counted(std::string_view text, std::size_t capacity, std::uint8_t filler = '#') {
  Bytes bytes(capacity + 1, filler);
  bytes[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

// The first member stays 0 because each byte vector holds one field and nothing else. The width of
// a counted text takes in its length byte, so F(WordText, 6) goes with Counted(text, 5).
Field F(Encoding encoding, std::size_t width, TextOption option = TextOption::None) {
  return Field{0, static_cast<std::uint16_t>(width), encoding, option};
}

TEST(ValueEncodings, WritersTurnFieldBytesIntoText) {
  struct Case {
    Field field;
    Bytes bytes;
    std::string text;
  };
  // Numbers lie with the low byte first: 0x70, 0x11 is 0x1170, which is 4464. Hexadecimal numbers
  // come out highest byte first, padded to two digits for each byte, while HexBytes keeps the
  // order of the text. The last word of a node address is written only when it is not 0. A flag
  // byte of 7 gives True, so the writer does not look for 1 alone.
  const Case cases[] = {
      {F(Number, 1), {0xFF}, "255"},
      {F(Number, 2), {0x70, 0x11}, "4464"},
      {F(Number, 4), {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},  // 32-bit fields are signed
      {F(Number, 4), {0x00, 0x00, 0x00, 0x80}, "-2147483648"},
      {F(SignedNumber, 2), {0xFF, 0xFF}, "-1"},
      {F(SignedNumber, 2), {0x3C, 0x00}, "60"},
      {F(Flag, 1), {0}, "False"},
      {F(Flag, 1), {7}, "True"},
      {F(Character, 1), {'*'}, "*"},
      {F(OneCharText, 2), Counted("", 1), ""},
      {F(OneCharText, 2), Counted("/", 1), "/"},
      {F(WordText, 6), Counted("abc", 5), "abc"},  // "##" beyond the length stays unseen
      {F(WordText, 6), Bytes{9, 'a', 'b', 'c', 'd', 'e'}, "abcde"},  // a length past the capacity
      {F(BlankCodedText, 21), Counted("Hello World", 20), "Hello_World"},
      {F(BlankCodedText, 21), Counted("", 20), ""},
      {F(BlankCodedText, 5, TextOption::EmptyAsUnderscore), Counted("", 4), "_"},
      {F(RestOfLineText, 21), Counted("Fax from me", 20), "Fax from me"},
      {F(HexNumber, 4), {0xFF, 0xFF, 0x00, 0x00}, "$0000FFFF"},
      {F(HexNumber, 2), {0xF8, 0x03}, "$03F8"},
      {F(HexNumber, 1), {0x0B}, "$0B"},
      {F(HexBytes, 11), Counted("ABC", 10), "414243"},
      {F(HexBytes, 11), Counted("", 10), ""},
      {F(NodeAddress, 8), {2, 0, 238, 0, 1, 0, 0, 0}, "2:238/1"},
      {F(NodeAddress, 8), {2, 0, 238, 0, 1, 0, 5, 0}, "2:238/1.5"},
      {F(NodeAddress, 8), {0, 0, 0, 0, 0, 0, 0, 0}, "0:0/0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteValue(c.field, c.bytes), c.text) << "expected " << c.text;
  }
}

TEST(ValueEncodings, ReadersStoreTheValueWordIntoTheFieldOnly) {
  struct Case {
    Field field;
    std::string word;
    Bytes before;
    Bytes after;
  };
  // The bytes before show what happens to an old value: an empty word sets a Number and the length
  // of a WordText to 0, but leaves a Character or OneCharText alone. Numbers too wide for a small
  // field lose their high bits: 70000 is 0x11170 and leaves 0x1170. With
  // EmptyAsUnderscoreBlankEmpty one underscore means length 0 and two mean two blanks.
  const Case cases[] = {
      {F(Number, 1), "300", {9}, {44}},  // the low 8 bits
      {F(Number, 1), "-1", {9}, {0}},    // digits only: an unsigned field takes no sign
      {F(Number, 1), "12ab", {9}, {12}},
      {F(Number, 1), "", {9}, {0}},
      {F(Number, 2), "70000", {0, 0}, {0x70, 0x11}},
      {F(Number, 4), "2147483647", {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0x7F}},
      {F(Number, 4), "2147483648", {1, 1, 1, 1}, {0, 0, 0, 0}},
      {F(Number, 4), "-5", {0, 0, 0, 0}, {0xFB, 0xFF, 0xFF, 0xFF}},  // what the export writes
      {F(Number, 4), "-2147483648", {1, 1, 1, 1}, {0, 0, 0, 0x80}},  // the smallest, as the export writes it
      {F(Number, 4), "-2147483649", {1, 1, 1, 1}, {0, 0, 0, 0}},      // beyond the range: 0, as TextNum gives
      {F(Number, 4), "-12x3", {0, 0, 0, 0}, {0xF4, 0xFF, 0xFF, 0xFF}},  // the leading digits, as TextNum reads
      {F(SignedNumber, 2), "-32768", {0, 0}, {0x00, 0x80}},
      {F(SignedNumber, 2), "-1", {0, 0}, {0xFF, 0xFF}},
      {F(SignedNumber, 2), "120", {0, 0}, {120, 0}},
      {F(Flag, 1), "true", {0}, {1}},
      {F(Flag, 1), "TRUE", {0}, {1}},
      {F(Flag, 1), "True,", {1}, {0}},
      {F(Flag, 1), "yes", {1}, {0}},
      {F(Flag, 1), "1", {1}, {0}},
      {F(Flag, 1), "", {1}, {0}},
      {F(Character, 1), "xyz", {'a'}, {'x'}},
      {F(Character, 1), "", {'a'}, {'a'}},  // nothing to read: the old character stays
      {F(OneCharText, 2), ".:", Counted("", 1), Bytes{1, '.'}},
      {F(OneCharText, 2), "", Counted("-", 1), Counted("-", 1)},
      {F(WordText, 5), "abcdefg", Counted("", 4), Bytes{4, 'a', 'b', 'c', 'd'}},
      {F(WordText, 5), "ab", Counted("wxyz", 4), Bytes{2, 'a', 'b', 'y', 'z'}},  // beyond the length kept
      {F(WordText, 5), "", Counted("wxyz", 4), Bytes{0, 'w', 'x', 'y', 'z'}},
      {F(BlankCodedText, 9), "my_file", Counted("", 8), Counted("my file", 8)},
      {F(BlankCodedText, 5, TextOption::EmptyAsUnderscore), "_", Counted("", 4), Counted(" ", 4)},
      {F(BlankCodedText, 5, TextOption::EmptyAsUnderscoreBlankEmpty), "_", Counted("ab", 4), Bytes{0, 'a', 'b', '#', '#'}},
      {F(BlankCodedText, 5, TextOption::EmptyAsUnderscoreBlankEmpty), "__", Counted("", 4), Counted("  ", 4)},
      {F(RestOfLineText, 6), "Hi there all", Counted("", 5), Counted("Hi th", 5)},
      {F(HexNumber, 4), "$0000FFFF", {1, 2, 3, 4}, {0xFF, 0xFF, 0, 0}},
      {F(HexNumber, 4), "FFFF", {1, 2, 3, 4}, {0xFF, 0xFF, 0, 0}},
      {F(HexNumber, 4), "$FFFFG", {1, 2, 3, 4}, {0, 0, 0, 0}},
      {F(HexNumber, 2), "$12345", {0, 0}, {0x45, 0x23}},
      {F(HexNumber, 1), "$7f", {0}, {0x7F}},
      {F(HexBytes, 4), "414243", Counted("", 3), Bytes{3, 0x41, 0x42, 0x43}},
      {F(HexBytes, 4), "41424", Counted("", 3), Bytes{2, 0x41, 0x42, '#'}},  // a last odd digit is ignored
      {F(HexBytes, 4), "41424344454647", Counted("", 3), Bytes{3, 0x41, 0x42, 0x43}},  // past the capacity
      {F(HexBytes, 4), "4x42", Counted("", 3), Bytes{2, 0x00, 0x42, '#'}},
      {F(HexBytes, 4), "", Counted("ABC", 3), Bytes{0, 'A', 'B', 'C'}},
  };
  for (const Case& c : cases) {
    // The reader works on a copy, so the row keeps its starting bytes. Whole vectors are compared,
    // so a change beyond the value shows too.
    Bytes bytes = c.before;
    // No row here is a node address, so an empty context will do.
    ReadValue(c.field, c.word, bytes, ReadContext{});
    EXPECT_EQ(bytes, c.after) << "word \"" << c.word << "\"";
  }
}

TEST(ValueEncodings, NodeAddressReaderBorrowsZoneAndNetFromUser1) {
  struct Case {
    std::string word;
    NodeAddressWords expected;
  };
  // Zone 2 and net 280 fill in what a word leaves out: "1.7" becomes 2:280/1.7 and "238/5" takes
  // the zone alone. A word with nothing in front of the @ gives four zeros, without borrowing. In
  // the last row "1:2/" and sixteen zeros use up the 20 characters, so the 3 is not seen and the
  // node is 0.
  const ReadContext user1{2, 280};
  const Case cases[] = {
      {"2:238/1.5", {2, 238, 1, 5}},
      {"2:238/1", {2, 238, 1, 0}},
      {"1.7", {2, 280, 1, 7}},
      {"238/5", {2, 238, 5, 0}},
      {"2:238/1.5@fidonet.org", {2, 238, 1, 5}},
      {"9999:1/1", {4096, 1, 1, 0}},
      {"", {0, 0, 0, 0}},
      {"@domain", {0, 0, 0, 0}},
      {"z2:n238/x1", {2, 238, 1, 0}},  // characters other than digits and separators go
      {"1:2/" + std::string(16, '0') + "3", {1, 2, 0, 0}},  // only 20 characters count
  };
  for (const Case& c : cases) {
    const NodeAddressWords got = ParseNodeAddress(c.word, user1);
    EXPECT_EQ(got.zone, c.expected.zone) << c.word;
    EXPECT_EQ(got.net, c.expected.net) << c.word;
    EXPECT_EQ(got.node, c.expected.node) << c.word;
    EXPECT_EQ(got.point, c.expected.point) << c.word;
  }
  // Filled with 0xEE so that a byte the reader skips would show. The four words land as zone, net,
  // node and point, two bytes each, low byte first.
  Bytes bytes(8, 0xEE);
  ReadValue(Field{0, 8, NodeAddress}, "1:2/3.4", bytes, user1);
  EXPECT_EQ(bytes, (Bytes{1, 0, 2, 0, 3, 0, 4, 0}));
}

}  // namespace
}  // namespace cfgtool
