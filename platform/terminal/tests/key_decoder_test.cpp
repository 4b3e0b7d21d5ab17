#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/bios_data_area.h"

namespace platform {
namespace {

namespace kf = bda::keyflags;
constexpr uint8_t S = kf::kLeftShift;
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
      {"a",                          {{0x1E61, 0}}},
      {"Z",                          {{0x2C5A, 0}}},
      {"1!",                         {{0x0231, 0}, {0x0221, 0}}},
      {" ",                          {{0x3920, 0}}},
      {"\r",                         {{0x1C0D, 0}}},
      {"\t",                         {{0x0F09, 0}}},
      {"\x7f",                       {{0x0E08, 0}}},
      {"\x01",                       {{0x1E01, C}}},                // Ctrl-A
      {"\x0b",                       {{0x250B, C}}},                // Ctrl-K
      // cursor keys: xterm normal and application mode, with modifiers
      {"\x1b[A",                     {{0x48E0, 0}}},
      {"\x1bOB",                     {{0x50E0, 0}}},
      {"\x1b[1;2A",                  {{0x48E0, S}}},                // Shift-Up
      {"\x1b[1;5D",                  {{0x73E0, C}}},                // Ctrl-Left
      {"\x1b[1;3C",                  {{0x9D00, A}}},                // Alt-Right
      {"\x1b[H",                     {{0x47E0, 0}}},
      {"\x1b[F",                     {{0x4FE0, 0}}},
      // tmux, screen and the Linux console send Home/End as CSI 1~ / 4~
      {"\x1b[1~",                    {{0x47E0, 0}}},
      {"\x1b[4~",                    {{0x4FE0, 0}}},
      {"\x1b[5~\x1b[6~",             {{0x49E0, 0}, {0x51E0, 0}}},
      {"\x1b[2~\x1b[3~",             {{0x52E0, 0}, {0x53E0, 0}}},
      {"\x1b[5;5~",                  {{0x84E0, C}}},                // Ctrl-PgUp
      {"\x1b[7~\x1b[8~",             {{0x47E0, 0}, {0x4FE0, 0}}},   // rxvt Home, End
      {"\x1b[a",                     {{0x48E0, S}}},                // rxvt Shift-Up
      {"\x1bOd",                     {{0x73E0, C}}},                // rxvt Ctrl-Left
      {"\x1bOM",                     {{0x1C0D, 0}}},                // keypad Enter, application mode
      // function keys
      {"\x1bOP",                     {{0x3B00, 0}}},
      {"\x1bOS",                     {{0x3E00, 0}}},
      {"\x1b[11~",                   {{0x3B00, 0}}},                // F1, old xterm and rxvt
      {"\x1b[[A",                    {{0x3B00, 0}}},                // F1, Linux console
      {"\x1b[[E",                    {{0x3F00, 0}}},                // F5, Linux console
      {"\x1b[15~\x1b[21~",           {{0x3F00, 0}, {0x4400, 0}}},
      {"\x1b[23~\x1b[24~",           {{0x8500, 0}, {0x8600, 0}}},
      {"\x1b[1;2P",                  {{0x5400, S}}},                // Shift-F1
      {"\x1b[15;5~",                 {{0x6200, C}}},                // Ctrl-F5
      {"\x1b[24;3~",                 {{0x8C00, A}}},                // Alt-F12
      {"\x1bO2Q",                    {{0x5500, S}}},                // Shift-F2, older terminals
      {"\x1b[Z",                     {{0x0F00, S}}},                // Shift-Tab
      // Alt through the ESC prefix
      {"\x1bk",                      {{0x2500, A}}},                // Alt-K
      {"\x1bX",                      {{0x2D00, A}}},                // Alt-X
      {"\x1b" "1",                   {{0x7800, A}}},
      {"\x1b" "0",                   {{0x8100, A}}},
      {"\x1b\r",                     {{0x1C00, A}}},
      // Esc alone (the timeout), twice, and before keys without an Alt code
      {"\x1b",                       {{0x011B, 0}}},
      {"\x1b\x1b",                   {{0x011B, 0}, {0x011B, 0}}},
      {"\x1b\x01",                   {{0x011B, 0}, {0x1E01, C}}},
      {"\x1b[",                      {{0x1A00, A}}},                // Alt-[ after the timeout
      // national letters typed in UTF-8 arrive as code page 437
      {"\xc3\xa4",                   {{0x0084, 0}}},                // a umlaut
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
