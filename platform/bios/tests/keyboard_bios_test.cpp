/*
 * Drives the keyboard services with scripted keys in place of a terminal, calling INT 16h as a
 * program would and checking the registers and the BIOS data area. Each test selects its machine
 * profile where one matters, then loads its script, then makes the calls. The scripts also cover
 * running out of keys, where BIOS calls have to report Esc so that a waiting program can end.
 */
#include "platform/bios/keyboard_bios.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/terminal/type_ahead.h"

namespace platform {
namespace {

namespace kf = bda::keyflags;

// Only AX is set: the function number in AH, with AL zero in the calls here.
Regs Keyboard(Machine& m, uint16_t ax) {
  Regs r;
  r.ax = ax;
  m.Intr(0x16, r);
  return r;
}

// First the BIOS code, scan code in the high byte and character in the low one, then the modifiers
// held with it.
constexpr KeyStroke kGreyUp{0x48E0, 0};
constexpr KeyStroke kShiftGreyUp{0x48E0, kf::kLeftShift};
constexpr KeyStroke kLetterA{0x1E61, 0};
constexpr KeyStroke kEsc{0x011B, 0};

// The same key is queued twice, so the two results differ only by the function that took it.
TEST(KeyboardBios, EnhancedFunctionsKeepTheCursorBlocksCharacter) {
  Machine& m = SelectMachine("486-vga-sb");
  const std::vector<KeyStroke> keys = {kGreyUp, kGreyUp};
  UseScriptedKeys(keys);
  EXPECT_EQ(Keyboard(m, 0x1000).ax, 0x48E0);
  EXPECT_EQ(Keyboard(m, 0x0000).ax, 0x4800);  // the older function reports 00h
  EXPECT_TRUE(m.Memory().Read8(bda::kSegment, bda::kKeyboardStatus3) & bda::kEnhancedKeyboardBit);
}

// The second call has to return the same key, which shows that the test left it in the buffer;
// after that nothing is waiting.
TEST(KeyboardBios, TestReportsTheWaitingKeyWithoutTakingIt) {
  Machine& m = SelectMachine("486-vga-sb");
  const std::vector<KeyStroke> keys = {kLetterA};
  UseScriptedKeys(keys);
  Regs test = Keyboard(m, 0x0100);
  EXPECT_FALSE(test.zero());
  EXPECT_EQ(test.ax, 0x1E61);
  EXPECT_EQ(Keyboard(m, 0x0000).ax, 0x1E61);
  EXPECT_TRUE(KeyWaiting() == false);
}

TEST(KeyboardBios, TakingAKeySetsItsShiftStateInTheFlags) {
  Machine& m = SelectMachine("486-vga-sb");
  // A lock bit set beforehand shows whether taking a key rewrites the whole flag byte or just the
  // held keys.
  m.Memory().Write8(bda::kSegment, bda::kKeyboardFlags, kf::kNumLock);
  const std::vector<KeyStroke> keys = {kShiftGreyUp, kLetterA};
  UseScriptedKeys(keys);
  Keyboard(m, 0x1000);
  EXPECT_EQ(Keyboard(m, 0x0200).al(), kf::kNumLock | kf::kLeftShift);
  Keyboard(m, 0x1000);
  EXPECT_EQ(Keyboard(m, 0x0200).al(), kf::kNumLock);  // the lock stays, the shift is let go
}

// KeyWaiting tells that the script is empty, yet the BIOS test and both wait functions answer with
// Esc.
TEST(KeyboardBios, EndOfTheKeysEndsEveryWaitWithEsc) {
  Machine& m = SelectMachine("486-vga-sb");
  UseScriptedKeys({});
  EXPECT_FALSE(KeyWaiting());
  const Regs test = Keyboard(m, 0x1100);
  EXPECT_FALSE(test.zero());
  EXPECT_EQ(test.ax, kEsc.bios_key);
  EXPECT_EQ(Keyboard(m, 0x1000).ax, kEsc.bios_key);
  EXPECT_EQ(Keyboard(m, 0x0000).ax, kEsc.bios_key);
}

TEST(KeyboardBios, FlushingAtTheEndOfTheKeysEnds) {
  Machine& m = SelectMachine("486-vga-sb");
  UseScriptedKeys({});
  int taken = 0;
  // The limit of ten makes a flush that never runs dry fail the check below instead of hanging the
  // test.
  while (!Keyboard(m, 0x1100).zero() && taken < 10) {  // read while a key is waiting
    Keyboard(m, 0x1000);
    ++taken;
  }
  // The first test reports Esc, it is taken, and the second test reports nothing, which ends the
  // loop after one key.
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(Keyboard(m, 0x1100).zero());  // a wait after the flush still ends
}

TEST(KeyboardBios, XtMachinesHaveNoEnhancedServices) {
  Machine& m = SelectMachine("xt-cga");
  const std::vector<KeyStroke> keys = {kLetterA};
  UseScriptedKeys(keys);
  EXPECT_FALSE(m.Memory().Read8(bda::kSegment, bda::kKeyboardStatus3) & bda::kEnhancedKeyboardBit);
  // AX coming back unchanged also means that the letter was not taken; the older function finds it
  // next.
  EXPECT_EQ(Keyboard(m, 0x1000).ax, 0x1000);  // absent: registers unchanged
  EXPECT_EQ(Keyboard(m, 0x0000).ax, 0x1E61);
}

TEST(KeyboardWaiting, TakeKeyTakesScriptedKeysInOrder) {
  const std::vector<KeyStroke> keys = {kLetterA, kEsc};
  UseScriptedKeys(keys);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(TakeKey(), 0x1E61);
  EXPECT_EQ(TakeKey(), 0x011B);
  // TakeKey works below the BIOS and returns an empty value at the end of the script, not Esc.
  EXPECT_FALSE(TakeKey().has_value());
}

}  // namespace
}  // namespace platform
