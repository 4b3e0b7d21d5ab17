/*
 * Runs a one-key script dry to check when the key input counts as ended.
 */
#include <gtest/gtest.h>

#include "platform/terminal/type_ahead.h"

namespace platform {
namespace {

TEST(KeyInputEnded, TrueOnlyOnceTheKeysRanOutAndAWaitGotEsc) {
  const KeyStroke keys[] = {{0x246A, 0}};  // j
  UseScriptedKeys(keys);
  EXPECT_FALSE(KeyInputEnded());
  EXPECT_EQ(WaitKeyStroke().bios_key, 0x246A);
  // The first wait only emptied the buffer; this one's refill finds no key, marks the end and
  // yields Esc.
  EXPECT_EQ(WaitKeyStroke().bios_key, 0x011B);
  EXPECT_TRUE(KeyInputEnded());
}

}  // namespace
}  // namespace platform
