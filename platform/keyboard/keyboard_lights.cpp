#include "platform/keyboard/keyboard_lights.h"

#include <signal.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/bios/keyboard_bios.h"
#include "platform/keyboard/keyboard_lock_backend.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "platform/terminal/wait.h"

namespace platform {

namespace {

using namespace bda;

constexpr uint8_t kLockBits = keyflags::kCapsLock | keyflags::kNumLock | keyflags::kScrollLock;
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct Connection {
  std::optional<KeyboardReach> reach;
  std::unique_ptr<LockKeyboard> keyboard;  // set for Console and X11
  uint8_t locks_at_connect = 0;
  uint8_t lights_shown = 0;
  bool lights_changed = false;  // the lights (or, on X11, the states) moved during the run
  bool ended = false;
  bool signals_caught = false;
  bool notice_given = false;
  std::string x11_missing;  // why the X keyboard could not be tried, if it could not
  std::array<struct sigaction, kEndingSignals.size()> previous{};
};

Connection& TheConnection() {
  static Connection connection;
  return connection;
}

volatile std::sig_atomic_t pending_signal = 0;

uint8_t FlagLocks(const Machine& machine) {
  return static_cast<uint8_t>(machine.Memory().Read8(kSegment, kKeyboardFlags) & kLockBits);
}

// Leaves the keyboard with `locks`. A keyboard that nothing of this run
// touched is left alone, so that a light set by someone else stays.
void Finish(Connection& c, uint8_t locks) {
  if (c.ended || !c.keyboard) return;
  c.ended = true;
  if (c.lights_changed || locks != c.locks_at_connect) c.keyboard->WriteLocks(locks);
  if (c.lights_changed) c.keyboard->LightsFollowLocks();
}

// Puts the keyboard back as it was at connecting: nothing of this run lasts.
void Undo(Connection& c) { Finish(c, c.locks_at_connect); }

// Hands the signal on to the handler that was there before (the terminal's
// restores the screen and ends the program), or ends with its default action.
void PassOn(int signal_number) {
  Connection& c = TheConnection();
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] != signal_number) continue;
    sigaction(signal_number, &c.previous[i], nullptr);
    break;
  }
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

// Outside the signal handler: a signal noted while the keyboard could not
// be touched from the handler ends the program now.
void ActOnPendingSignal() {
  const int signal_number = pending_signal;
  if (signal_number == 0) return;
  Undo(TheConnection());
  PassOn(signal_number);
}

void OnEndingSignal(int signal_number) {
  Connection& c = TheConnection();
  if (c.keyboard && !c.keyboard->SignalSafe()) {
    pending_signal = signal_number;  // acted on at the next key test or at the end
    return;
  }
  Undo(c);
  PassOn(signal_number);
}

// Caught from the first change of the lights on, when the terminal's own
// handlers (if any) are in place already: this handler runs first.
void CatchEndingSignals(Connection& c) {
  if (c.signals_caught) return;
  c.signals_caught = true;
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    struct sigaction ours{};
    ours.sa_handler = OnEndingSignal;
    sigemptyset(&ours.sa_mask);
    sigaction(kEndingSignals[i], nullptr, &c.previous[i]);
    if (c.previous[i].sa_handler == SIG_IGN) continue;  // ignored by the parent: stays ignored
    sigaction(kEndingSignals[i], &ours, nullptr);
  }
}

// At the end of the run the flag byte's lock bits become the lock states.
void WriteFinalStates() {
  ActOnPendingSignal();
  Finish(TheConnection(), FlagLocks(TheMachine()));
}

void GiveUnreachableNotice() {
  Connection& c = TheConnection();
  if (c.notice_given) return;
  c.notice_given = true;
  const std::string why = c.x11_missing.empty() ? "no Linux console or X display" : "no Linux console, " + c.x11_missing;
  ConsoleNotice("keyboard: " + why + ": states last this run only");
}

KeyboardReach ConnectHost(Connection& c, Machine& machine) {
  c.keyboard = OpenConsoleKeyboard();
  KeyboardReach reach = KeyboardReach::Console;
  if (!c.keyboard) {
    X11KeyboardOpening x11 = OpenX11Keyboard();
    c.keyboard = std::move(x11.keyboard);
    c.x11_missing = std::move(x11.why_not);
    reach = KeyboardReach::X11;
  }
  if (!c.keyboard) {
    // Said after the terminal is restored, so that no picture covers it.
    AddCleanup(GiveUnreachableNotice);
    std::atexit(GiveUnreachableNotice);
    return KeyboardReach::Unreachable;
  }
  c.locks_at_connect = c.keyboard->ReadLocks();
  c.lights_shown = c.locks_at_connect;
  auto& memory = machine.Memory();
  const uint8_t others = static_cast<uint8_t>(memory.Read8(kSegment, kKeyboardFlags) & ~kLockBits);
  memory.Write8(kSegment, kKeyboardFlags, static_cast<uint8_t>(others | c.locks_at_connect));
  AddCleanup(WriteFinalStates);
  std::atexit(WriteFinalStates);
  return reach;
}

// The lights show the lock bits of the flag byte now. Does nothing unless
// the host's keyboard is connected.
void KeyboardLightsFollowFlags(Machine& machine) {
  Connection& c = TheConnection();
  if (!c.keyboard || c.ended || !machine.IsHost()) return;
  ActOnPendingSignal();
  const uint8_t wanted = FlagLocks(machine);
  if (wanted == c.lights_shown) return;
  CatchEndingSignals(c);
  c.lights_changed = true;
  c.keyboard->ShowLights(wanted);
  c.lights_shown = wanted;
}

}  // namespace

KeyboardReach ConnectKeyboardLights() {
  Connection& c = TheConnection();
  if (c.reach) return *c.reach;
  Machine& machine = TheMachine();
  c.reach = machine.IsHost() ? ConnectHost(c, machine) : KeyboardReach::Simulated;
  return *c.reach;
}

void ChainLightsToKeyServices(Machine& machine) {
  for (const uint8_t ah : kKeyFunctions) {
    if (!machine.FunctionService(kKeyboardVector, ah)) continue;  // a BIOS without the enhanced functions
    machine.ChainFunctionService(kKeyboardVector, ah, [](Machine& m, Regs& r, const InterruptService& next) {
      KeyboardLightsFollowFlags(m);
      next(m, r);
    });
  }
  machine.ChainFunctionService(kWaitVector, kDeviceBusyFunction, [](Machine& m, Regs& r, const InterruptService& next) {
    if (r.al() == kKeyboardDevice) KeyboardLightsFollowFlags(m);
    next(m, r);
  });
}

bool SetConnectedKeyboardRate(TypematicRate rate) {
  Connection& c = TheConnection();
  return c.keyboard && !c.ended && c.keyboard->SetRate(rate);
}

}  // namespace platform
