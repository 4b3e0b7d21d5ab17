#include "shared/key_reader.h"

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "shared/screen_capture.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"

namespace shared {

namespace {
uint16_t ReadRawKey() {
  if (!KitEnhancedKeyboard()) return KitReadKey();
  platform::Regs r;
  r.set_ah(0x10);
  platform::TheMachine().Intr(0x16, r);
  return r.ax;
}
}  // namespace

void DefaultShiftEscHook() {
  KitSound(1000);
  KitDelay(100);
  KitNoSound();
}

void NoIdleHook() {}

void InitKeys() {
  BeforeKeyHook = [] {};
  IdleHook = NoIdleHook;
  ShiftEscHook = DefaultShiftEscHook;
  KeyClick = false;
  LastKey = 0;
}

bool ShiftHeld() {
  platform::Regs r;
  r.set_ah(0x02);
  platform::TheMachine().Intr(0x16, r);
  return (r.al() & (platform::bda::keyflags::kLeftShift | platform::bda::keyflags::kRightShift)) != 0;
}

// A terminal cannot show Shift held with a lone Esc. The terminal layer
// takes xterm's modified-key form of Shift+Esc, ESC [27;2;27~ (or CSI 27;2u),
// as the Esc key with a Shift bit of the keyboard flags set while that key is
// read; ShiftHeld then sees it exactly as on a PC keyboard.
uint16_t ReadKeyCode() {
  for (;;) {
    BeforeKeyHook();
    while (!KitKeyPressed()) {
      IdleHook();
      ReleaseTimeSlice();
      if (IdleHook == NoIdleHook) SleepUntilKey();
    }
    uint16_t code = KeyCodeOf(ReadRawKey());
    if (code == key::kAltK && CaptureEnabled) {
      CaptureBlock();
      continue;
    }
    if (code == key::kEsc && ShiftHeld()) {
      ShiftEscHook();
      code = 0;
    }
    if (KeyClick) {
      KitSound(500);
      KitDelay(8);
      KitNoSound();
    }
    return code;
  }
}

void FlushKeys() {
  while (KitKeyPressed()) (void)KitReadKey();
  LastKey = 0;
}

}  // namespace shared
