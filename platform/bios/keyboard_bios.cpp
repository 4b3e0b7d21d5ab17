/*
 * Serves INT 16h from the terminal's keystrokes. The plain and the enhanced functions share three
 * handlers, told apart by a flag fixed at installation. Taking a key also records its shift state
 * in the BIOS data area, where the shift-flag functions read it back, so a program sees the flags
 * of the last key it took.
 */
#include "platform/bios/keyboard_bios.h"

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/type_ahead.h"

namespace platform {

namespace {

using namespace bda;

constexpr uint32_t kKeyTestWaitMs = 10;
constexpr uint8_t kHeldBits = keyflags::kRightShift | keyflags::kLeftShift | keyflags::kCtrl | keyflags::kAlt;
constexpr uint8_t kLeftCtrlHeld = 0x01;  // 0040:0018
constexpr uint8_t kLeftAltHeld = 0x02;

// An up arrow of 48E0h becomes 4800h; keys with another low byte pass unchanged.
uint16_t AsOlderBios(uint16_t key) { return (key & 0xFF) == 0xE0 ? static_cast<uint16_t>(key & 0xFF00) : key; }

// Only the held-key bits are replaced, so the lock bits survive: flags 42h (Caps Lock, left Shift)
// and a key typed with Ctrl alone give 44h. Ctrl and Alt are recorded as the left keys in the
// second flag byte.
void NoteHeldKeys(Machine& m, const KeyStroke& key) {
  auto& mem = m.Memory();
  const uint8_t flags = mem.Read8(kSegment, kKeyboardFlags);
  mem.Write8(kSegment, kKeyboardFlags, static_cast<uint8_t>((flags & ~kHeldBits) | (key.shift_flags & kHeldBits)));
  uint8_t flags2 = static_cast<uint8_t>(mem.Read8(kSegment, kKeyboardFlags2) & ~(kLeftCtrlHeld | kLeftAltHeld));
  if (key.shift_flags & keyflags::kCtrl) flags2 |= kLeftCtrlHeld;
  if (key.shift_flags & keyflags::kAlt) flags2 |= kLeftAltHeld;
  mem.Write8(kSegment, kKeyboardFlags2, flags2);
}

// Peeks until a key is there and redraws before each peek, so the picture is current while the
// program is blocked; only then is the key removed and its flags noted.
void WaitKey(Machine& m, Regs& r, bool enhanced) {
  // The wait ends early after a resize or a stop, to redraw.
  do {
    RefreshScreen();
  } while (!PeekKeyStroke(kLongestKeyWaitMs));
  const KeyStroke key = WaitKeyStroke();  // there now: taken at once
  NoteHeldKeys(m, key);
  r.ax = enhanced ? key.bios_key : AsOlderBios(key.bios_key);
}

// The key is only peeked at, so the flag bytes do not change until a wait takes it. Without a key,
// AX keeps its old value and only ZF tells.
void TestKey(Machine&, Regs& r, bool enhanced) {
  RefreshScreen();
  const auto key = PeekKeyStroke(kKeyTestWaitMs);  // returns at once when a key is there
  r.set_zero(!key);
  if (key) r.ax = enhanced ? key->bios_key : AsOlderBios(key->bios_key);
}

void ShiftFlags(Machine& m, Regs& r, bool enhanced) {
  const auto& mem = m.Memory();
  r.set_al(mem.Read8(kSegment, kKeyboardFlags));
  if (!enhanced) return;
  const uint8_t flags2 = mem.Read8(kSegment, kKeyboardFlags2);
  const uint8_t right = mem.Read8(kSegment, kKeyboardStatus3);  // bit 2 right Ctrl, bit 3 right Alt
  // SysReq moves from bit 2 to bit 7, since bit 2 of AH is right Ctrl. With flags2 05h and right
  // 08h, AH is 01h + 08h + 80h = 89h.
  const uint8_t sysreq = (flags2 & 0x04) ? 0x80 : 0x00;
  r.set_ah(static_cast<uint8_t>((flags2 & 0x73) | (right & 0x0C) | sysreq));
}

}  // namespace

void InstallKeyboardServices(Machine& machine) {
  // The stored handler copies the service and the flag and is handed its machine at each call, so
  // it keeps no reference to this function's locals.
  auto fn = [&machine](uint8_t ah, void (*service)(Machine&, Regs&, bool), bool enhanced) {
    machine.SetFunctionService(kKeyboardVector, ah, [service, enhanced](Machine& m, Regs& r) { service(m, r, enhanced); });
  };
  fn(0x00, WaitKey, false);
  fn(0x01, TestKey, false);
  fn(0x02, ShiftFlags, false);
  if (!machine.Profile().keyboard.enhanced) return;  // a BIOS older than the 101-key keyboard
  auto& mem = machine.Memory();
  mem.Write8(kSegment, kKeyboardStatus3, static_cast<uint8_t>(mem.Read8(kSegment, kKeyboardStatus3) | kEnhancedKeyboardBit));
  fn(0x10, WaitKey, true);
  fn(0x11, TestKey, true);
  fn(0x12, ShiftFlags, true);
}

}  // namespace platform
