/*
 * Turns a pause in milliseconds into INT 15h calls on the machine and answers them with nanosleep;
 * the carry flag, set before the call and cleared by the sleep, tells whether a service answered.
 */
#include "platform/terminal/wait.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/machine/machine.h"
#include "platform/process/notice.h"
#include "platform/terminal/terminal_session.h"

namespace platform {

namespace {

// The longest wait that CX:DX holds, in whole milliseconds.
constexpr uint32_t kLongestWaitMs = UINT32_MAX / 1000;

void Sleep(Machine&, Regs& r) {
  const uint32_t us = WaitMicros(r);
  timespec req{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000L};
  // An interrupted nanosleep leaves the remaining time in req, so the retry sleeps only the rest.
  while (nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
  r.set_carry(false);
}

}  // namespace

void CallWaitService(Regs& regs) {
  regs.set_carry(true);  // an answered wait clears it
  TheMachine().Intr(kWaitVector, regs);
  if (!regs.carry()) return;
  Notice(NoticeText{.before = "a wait on a machine made without the terminal's services"});
  std::abort();
}

void SleepMs(uint32_t ms) {
  RefreshScreen();
  do {
    // The cap keeps part * 1000 within 32 bits: 5,000,000 ms goes as 4,294,967 and then 705,033.
    const uint32_t part = ms < kLongestWaitMs ? ms : kLongestWaitMs;
    Regs r;
    r.set_ah(kWaitFunction);
    SetWaitMicros(r, part * 1000);
    CallWaitService(r);
    ms -= part;
  } while (ms > 0);
}

void InstallWaitService(Machine& machine) { machine.SetFunctionService(kWaitVector, kWaitFunction, Sleep); }

}  // namespace platform
