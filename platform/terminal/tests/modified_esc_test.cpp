#include <gtest/gtest.h>

#include "platform/machine/bios_data_area.h"
#include "platform/terminal/key_decoder.h"

namespace platform {
namespace {

constexpr uint8_t kShift = bda::keyflags::kLeftShift;

// Shift+Esc reaches a program only as a modified-key report.
TEST(ModifiedEsc, ShiftEscSequencesAreEscWithShift) {
  struct Case {
    const char* bytes;
    KeyStroke key;
  };
  const Case cases[] = {
      {"\x1b[27;2;27~", {0x011B, kShift}},
      {"\x1b[27;2u", {0x011B, kShift}},
      {"\x1b[27;5;27~", {0x011B, bda::keyflags::kCtrl}},
      {"\x1b[27u", {0x011B, 0}},
  };
  for (const Case& c : cases) {
    auto keys = DecodeKeys(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << c.bytes + 1;
    EXPECT_EQ(keys[0], c.key) << c.bytes + 1;
  }
  auto other = DecodeKeys("\x1b[27;2;13~");  // another modified key: not an Esc
  for (const auto& key : other) EXPECT_NE(key.bios_key, 0x011B);
}

}  // namespace
}  // namespace platform
