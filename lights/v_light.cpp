#include "lights/v_light.h"

#include <string>

#include "lights/flash.h"
#include "lights/light_screens.h"
#include "lights/light_words.h"
#include "lights/lock_states.h"
#include "lights/typematic_command.h"
#include "platform/keyboard/keyboard_lights.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/type_ahead.h"
#include "shared/clock.h"
#include "shared/command_words.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"

namespace lights {

namespace {

constexpr int kDone = 0;
constexpr int kStateWasOn = 1;
constexpr int kUsage = 2;
constexpr uint8_t kTextAttr = 0x07;
constexpr uint8_t kErrorlevelAttr = 0x0F;

void Say(std::string_view line) {
  shared::CurAttr = kTextAttr;
  shared::KitWriteLine(line);
}

int TestLock(LockKey key, const LockStates& saved, uint8_t saved_attr) {
  const bool was_on = saved[static_cast<size_t>(key)];
  Say("Vantorel: Testing " + std::string(LockName(key)));
  shared::KitWrite("Returning errorlevel ");
  shared::CurAttr = kErrorlevelAttr;
  shared::KitWriteLine(was_on ? "1" : "0");
  DrawStatePanel(saved_attr);
  return was_on ? kStateWasOn : kDone;
}

int SwitchLock(LockKey key, bool on) {
  Say("Vantorel: Setting " + std::string(LockName(key)) + " " + (on ? "On" : "Off"));
  SetLock(key, on);
  return kDone;
}

// The help screen takes the terminal's screen and stays on it. Every other
// run writes lines, which land under the user's shell prompt (or in a batch
// file's output) like any command's; the test's state panel is drawn at
// its fixed rows beside them, and the flash draws nothing.
platform::ScreenPlace PlaceFor(const std::vector<platform::CommandWord>& words) {
  return words.empty() ? platform::ScreenPlace::Normal : platform::ScreenPlace::Lines;
}

}  // namespace

int RunVLight(const std::vector<platform::CommandWord>& words) {
  shared::StartUp();
  // Connected before the screen is taken, so that a notice is not drawn over.
  (void)platform::ConnectKeyboardLights();
  // The key that ends the flash is the next program's (registered before
  // the screen is taken, so that it goes back to a restored terminal).
  platform::LeaveUnreadKeysAtExit();
  // The help screen stays on the terminal after the run; without a
  // terminal, or on one too small for it, it is written as lines instead.
  (void)platform::BeginFullScreen(PlaceFor(words), platform::SmallTerminal::PrintLines);
  shared::SetVideo(-1);
  const LockStates saved = ReadLockStates();
  const uint8_t saved_attr = shared::CurAttr;

  if (words.empty()) {
    ShowHelpScreen(saved_attr);
    return kUsage;
  }
  const std::string first = shared::UpCaseCommandWord(words[0]);
  if (const auto extra = ExtraWord(first)) {
    if (*extra == Extra::Turbo) {
      SetFastestRepeat();
      Say("Vantorel: Turbo enabled...");
    } else {
      // The terminal's keys are taken before the lights first change: the
      // terminal's handlers for ending signals are then in place, and the
      // lights' own, set at that change, run before them.
      (void)platform::TakeRawInput();
      FlashLights(saved);
    }
    return kDone;
  }
  const auto action = words.size() > 1 ? ActionWord(shared::UpCaseCommandWord(words[1])) : std::nullopt;
  if (!action) {
    Say(" Use Off, On or Test (0,1,T) as last statement");
    return kUsage;
  }
  const auto key = LockKeyWord(first);
  if (!key) {
    Say(" Use only CAPS, SCROLL or NUM (C,S,N)");
    return kDone;
  }
  if (*action == Action::Test) return TestLock(*key, saved, saved_attr);
  return SwitchLock(*key, *action == Action::On);
}

}  // namespace lights
