/*
 * Forces each multitasker state in turn and checks which interrupt the release issues. Recorders
 * replace the services of a newly selected machine after StartUp, so calls made during start-up
 * are not counted.
 */
#include "shared/timeslice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "shared/startup.h"

namespace shared {
namespace {

// Which interrupt (and AX) the release calls in each multitasker state.
TEST(ReleaseTimeSlice, CallsTheStatesIdleService) {
  struct Case {
    Multitasker state;
    std::string call;  // "" when the state calls nothing
  };
  // Text such as 2F:1680 means interrupt 2Fh with AX = 1680h; for 28h the vector alone is
  // recorded, so AX is not checked there.
  const Case cases[] = {
      {Multitasker::None, "28"},           {Multitasker::Os2, ""},
      {Multitasker::Windows, "2F:1680"},   {Multitasker::DesqView, "15:1000"},
      {Multitasker::TaskView, ""},         {Multitasker::TopView, "15:1000"},
      {Multitasker::DoubleDos, "21:FE01"}, {Multitasker::Virtual, "2F:1680"},
      {Multitasker::NotDetected, ""},
  };
  for (const Case& c : cases) {
    auto& machine = platform::SelectMachine("386-dv-ems");
    StartUp();
    std::vector<std::string> calls;
    auto record = [&calls](uint8_t vector, bool with_ax) {
      return [&calls, vector, with_ax](platform::Machine&, platform::Regs& r) {
        char text[16];
        std::snprintf(text, sizeof text, with_ax ? "%02X:%04X" : "%02X", vector, r.ax);
        calls.push_back(text);
      };
    };
    machine.SetInterruptService(0x28, record(0x28, false));
    machine.SetInterruptService(0x2F, record(0x2F, true));
    machine.SetInterruptService(0x15, record(0x15, true));
    // This recorder is bound to function FEh, the high byte of the AX value FE01h.
    machine.SetFunctionService(0x21, 0xFE, record(0x21, true));
    MultitaskerState = static_cast<uint8_t>(c.state);
    ReleaseTimeSlice();
    SCOPED_TRACE(static_cast<int>(c.state));
    if (c.call.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      // Comparing with a one-element list also fails when the right service is called twice.
      EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
  }
}

TEST(ReleaseTimeSlice, StartsUndetected) {
  platform::SelectMachine("xt-cga");
  StartUp();
  // 255 is Multitasker::NotDetected: StartUp alone must not pick a state.
  EXPECT_EQ(MultitaskerState, 255);
}

}  // namespace
}  // namespace shared
