#include "shared/timeslice.h"

#include "platform/machine/machine.h"
#include "platform/terminal/timeslice.h"
#include "platform/terminal/type_ahead.h"

namespace shared {

namespace {
void Call(uint8_t vector, uint16_t ax, uint16_t dx = 0) {
  platform::Regs r;
  r.ax = ax;
  r.dx = dx;
  platform::TheMachine().Intr(vector, r);
}
}  // namespace

void ReleaseTimeSlice() {
  switch (static_cast<Multitasker>(MultitaskerState)) {
    case Multitasker::None:
      Call(0x28, 0);  // DOS idle
      break;
    case Multitasker::Os2:
      // The idle form is HLT followed by the bytes 35h CAh; this machine has
      // no HLT to trap, so the process's own idle stands in for it.
      platform::IdleUntilInput();
      break;
    case Multitasker::Windows:
    case Multitasker::Virtual:
      Call(0x2F, 0x1680);
      break;
    case Multitasker::DesqView:
    case Multitasker::TopView:
      Call(0x15, 0x1000);
      break;
    case Multitasker::DoubleDos:
      Call(0x21, 0xFE01);
      break;
    case Multitasker::TaskView:
    case Multitasker::NotDetected:
      // Nothing to call here; a key wait must still not spin the processor.
      platform::IdleUntilInput();
      break;
  }
}

void SleepUntilKey() { platform::IdleUntilInput(platform::kLongestKeyWaitMs); }

}  // namespace shared
