#include "sysinfo/live_loop.h"

#include <algorithm>
#include <string>

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/menu.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"
#include "sysinfo/cache_switch.h"
#include "sysinfo/dialogs.h"
#include "sysinfo/info_screen.h"
#include "sysinfo/processor_speed.h"
#include "sysinfo/tone_test_dialog.h"

namespace sysinfo {

namespace {

constexpr uint8_t kLoopTimer = 8;
// The speed index is counted once a second, as the PC counted it for a
// whole second on every pass; the passes in between only keep the clock
// and answer keys, and rest in the time-slice release.
constexpr uint8_t kSpeedIndexTimer = 6;
constexpr int32_t kSpeedIndexEveryHundredths = 100;
constexpr int16_t kFirst486Class = 8;
constexpr uint8_t kCacheOn = 1, kCacheOff = 2, kCacheExit = 3;

void SwitchCacheDialog(const SystemProfile& profile, const ColourScheme& colours) {
  if (profile.processor_class < kFirst486Class) {
    MessageBox(colours, "There is no internal cache on this CPU", true);
  } else if (profile.multitasker_state != 0) {
    MessageBox(colours, "Does not work under a multitasker", true);
  } else {
    const uint8_t choice =
        ChoiceBox(colours, "Change internal 486 8kb cache", {"On", "Off", "Exit"}, kCacheExit, kCacheExit);
    if (choice == kCacheOn) (void)CacheOn(profile.processor_class);
    if (choice == kCacheOff) (void)CacheOff(profile.processor_class);
  }
}

// Handles a hot key; false for any other key, which is only remembered.
bool RunHotKey(uint16_t key_code, const SystemProfile& profile, const ColourScheme& colours) {
  switch (key_code) {
    case 'S':
      shared::WriteAt(kScreenCpsCol, kScreenCpsRow,
                      shared::NumTextGrouped(static_cast<int32_t>(std::min<uint32_t>(ScreenThroughputTest(), INT32_MAX)), 12));
      return true;
    case 'T':
      RunToneTestDialog(profile.fm_chip_present, colours.message_frame, colours.message_text);
      return true;
    case 'C':
      SwitchCacheDialog(profile, colours);
      return true;
    default:
      return false;
  }
}

// What the loop has shown: the time text, and whether a speed index is up.
struct LiveFields {
  std::string last_time_text;
  bool speed_index_shown = false;
};

void ShowClock(LiveFields& fields) {
  const std::string time_text = shared::TimeText();
  if (time_text == fields.last_time_text) return;
  shared::WriteAt(kValueCol, kDateRow, shared::DeleteChars(shared::DateText(), shared::CharSet(" ")) + " ");
  shared::WriteAt(kValueCol, kTimeRow, time_text);
  fields.last_time_text = time_text;
}

bool SpeedIndexDue(const LiveFields& fields) {
  return !fields.speed_index_shown || shared::ElapsedHundredths(kSpeedIndexTimer) >= kSpeedIndexEveryHundredths;
}

// In the loop a key pressed during the count cuts it short, and its figure
// is then not shown.
void ShowSpeedIndex(const SystemProfile& profile, LiveFields& fields, bool in_loop) {
  shared::StampTimer(kSpeedIndexTimer);
  const uint32_t index = MeasureSpeedIndex(profile.processor_class);
  if (in_loop && shared::KitKeyPressed()) return;
  shared::WriteAt(kValueCol, kSpeedIndexRow, SpeedIndexField(index));
  fields.speed_index_shown = true;
}

void StartLiveFields(const ColourScheme& colours) {
  shared::CurAttr = colours.info_highlight;
  shared::WriteAt(kValueCol, kOnlineRow, "Offline");
  shared::StampTimer(kLoopTimer);
}

}  // namespace

void ShowLiveFieldsOnce(const SystemProfile& profile, const ColourScheme& colours) {
  StartLiveFields(colours);
  LiveFields fields;
  ShowClock(fields);
  ShowSpeedIndex(profile, fields, false);
}

void RunLiveLoop(const SystemProfile& profile, const ColourScheme& colours) {
  StartLiveFields(colours);
  LiveFields fields;
  uint16_t last_key = 0;
  while (last_key != shared::key::kEsc) {
    if (shared::KitKeyPressed()) {
      last_key = shared::UpcaseKey(shared::ReadKeyCode());
      if (RunHotKey(last_key, profile, colours)) last_key = 0;
    }
    ShowClock(fields);
    // Leaving is not held up by a measurement.
    if (last_key != shared::key::kEsc && SpeedIndexDue(fields) && !shared::KitKeyPressed()) {
      ShowSpeedIndex(profile, fields, true);
    }
    shared::ReleaseTimeSlice();
  }
  shared::FlushKeys();
}

}  // namespace sysinfo
