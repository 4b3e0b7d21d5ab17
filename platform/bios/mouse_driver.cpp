/*
 * Simulates a small part of the INT 33h mouse driver: reset, show, hide and reading the cursor
 * counter. Other functions leave the registers as they were.
 */
#include "platform/bios/mouse_driver.h"

#include <memory>

#include "platform/machine/machine.h"

namespace platform {

namespace {

constexpr uint16_t kVectorOffset = 0x33 * 4;
// Where the simulated driver's entry "lives": any non-null far pointer will do.
constexpr uint16_t kDriverSegment = 0xC800;
constexpr uint16_t kDriverOffset = 0x0010;

struct MouseState {
  uint8_t buttons;
  int16_t cursor_flag = -1;  // hidden after reset
};

// The counter nests: after a reset (-1) a show gives 0, and further shows stay there. Two hides
// then give -2, which takes two shows to undo.
void Mouse(MouseState& s, Regs& r) {
  switch (r.ax) {
    case 0x0000:
      s.cursor_flag = -1;
      r.ax = 0xFFFF;
      r.bx = s.buttons;
      break;
    case 0x0001:
      if (s.cursor_flag < 0) ++s.cursor_flag;
      break;
    case 0x0002:
      --s.cursor_flag;
      break;
    case 0x002A:
      r.ax = static_cast<uint16_t>(s.cursor_flag);
      break;
    default:
      break;
  }
}

}  // namespace

void InstallMouseServices(Machine& machine) {
  const uint8_t buttons = machine.Profile().mouse.buttons;
  // Without buttons neither vector nor service is installed.
  if (buttons == 0) return;
  // Shared with the handler, which keeps the state alive after this function returns.
  auto state = std::make_shared<MouseState>();
  state->buttons = buttons;
  // Offset first, then segment, at 0000:00CCh and 00CEh, so a program that checks the vector finds
  // a driver.
  machine.Memory().Write16(0, kVectorOffset, kDriverOffset);
  machine.Memory().Write16(0, kVectorOffset + 2, kDriverSegment);
  machine.SetInterruptService(0x33, [state](Machine&, Regs& r) { Mouse(*state, r); });
}

}  // namespace platform
