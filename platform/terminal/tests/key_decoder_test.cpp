#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/bios_data_area.h"
#include "tests/support/terminal_keys.h"

namespace platform {
namespace {

namespace kf = bda::keyflags;
constexpr uint8_t C = kf::kCtrl;
constexpr uint8_t A = kf::kAlt;

struct Case {
  const char* bytes;
  std::vector<KeyStroke> keys;
};

std::string Show(const std::vector<KeyStroke>& keys) {
  std::string s;
  char buffer[16];
  for (const auto& k : keys) {
    std::snprintf(buffer, sizeof buffer, "%04X/%02X ", k.bios_key, k.shift_flags);
    s += buffer;
  }
  return s;
}

std::string Printable(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    if (c == 0x1B) s += "ESC";
    else if (c < 0x20 || c >= 0x7F) s += "\\x" + std::to_string(c);
    else s += static_cast<char>(c);
  }
  return s;
}

TEST(KeyDecoder, TerminalSequencesGiveBiosKeys) {
  const Case cases[] = {
      // bytes                       keys (BIOS key, shift flags)
      // several keys in a row (one key a row: tests/support/terminal_keys.h)
      {"1!",                         {{0x0231, 0}, {0x0221, 0}}},
      {"\x1b[5~\x1b[6~",             {{0x49E0, 0}, {0x51E0, 0}}},
      {"\x1b[2~\x1b[3~",             {{0x52E0, 0}, {0x53E0, 0}}},
      {"\x1b[7~\x1b[8~",             {{0x47E0, 0}, {0x4FE0, 0}}},   // rxvt Home, End
      {"\x1b[15~\x1b[21~",           {{0x3F00, 0}, {0x4400, 0}}},
      {"\x1b[23~\x1b[24~",           {{0x8500, 0}, {0x8600, 0}}},
      // Esc alone (the timeout), twice, and before keys without an Alt code
      {"\x1b",                       {{0x011B, 0}}},
      {"\x1b\x1b",                   {{0x011B, 0}, {0x011B, 0}}},
      {"\x1b\x01",                   {{0x011B, 0}, {0x1E01, C}}},
      {"\x1b[",                      {{0x1A00, A}}},                // Alt-[ after the timeout
      // national letters typed in UTF-8 arrive as code page 437
      {"\xe2\x82\xac" "a",           {{0x1E61, 0}}},                // euro sign: not in the code page
      {"\xc3" "a",                   {{0x1E61, 0}}},                // truncated character dropped
      // sequences that are no keys are swallowed whole
      {"\x1b[?1;2c" "a",             {{0x1E61, 0}}},                // device attributes reply
      {"\x1b[<0;10;5M" "b",          {{0x3062, 0}}},                // mouse report
      {"\x1b[99~",                   {}},
  };
  for (const auto& c : cases) {
    const std::vector<KeyStroke> got = DecodeKeys(c.bytes);
    EXPECT_EQ(got, c.keys) << Printable(c.bytes) << " gave " << Show(got) << " expected " << Show(c.keys);
  }
  for (const auto& k : testing::kTerminalKeys) {
    const std::vector<KeyStroke> expected = {{k.bios_key, k.shift_flags}};
    const std::vector<KeyStroke> got = DecodeKeys(k.bytes);
    EXPECT_EQ(got, expected) << Printable(k.bytes) << " gave " << Show(got) << " expected " << Show(expected);
  }
}

TEST(KeyDecoder, EscWaitsForTheTimeoutBeforeItCounts) {
  KeyDecoder decoder;
  std::vector<KeyStroke> keys;
  decoder.Push(0x1B, keys);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(keys.empty());
  decoder.Push('[', keys);
  decoder.Push('B', keys);  // the rest came in time: Down, no Esc
  EXPECT_FALSE(decoder.Pending());
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].bios_key, 0x50E0);
  decoder.Push(0x1B, keys);
  decoder.Timeout(keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].bios_key, 0x011B);
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, OverlongSequenceIsDroppedAndDecodingGoesOn) {
  std::string bytes = "\x1b[";
  bytes += std::string(100, '1');
  bytes += "~x";
  const auto keys = DecodeKeys(bytes);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].bios_key, 0x2D78);
}

}  // namespace
}  // namespace platform
