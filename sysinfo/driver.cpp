#include "sysinfo/driver.h"

#include "platform/machine/machine.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_session.h"
#include "shared/clock.h"
#include "shared/format.h"
#include "shared/mouse_kit.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/timeslice.h"
#include "shared/window_stack.h"
#include "sysinfo/advertisement.h"
#include "sysinfo/colour_scheme.h"
#include "sysinfo/detections.h"
#include "sysinfo/info_screen.h"
#include "sysinfo/json_report.h"
#include "sysinfo/live_loop.h"
#include "sysinfo/system_profile.h"

namespace sysinfo {

namespace {

// After the video is set and the colours are chosen from its segment.
void ExamineAfterVideo(SystemProfile& profile) {
  profile.adapter_class = shared::AdapterType;
  profile.code_page = shared::CodePage;
  DetectMultitasker(profile);  // sets the time-slice release's state too
  DetectProcessorAndEnvironment(profile);
  DetectSoundCards(profile);
  profile.screen_segment = shared::VideoSegment;
}

}  // namespace

int RunVinfo(const std::vector<std::string_view>& words) {
  // Locale defaults, screen and mouse kits, keys and capture, the clock's
  // timers, the window layer; the multitasker state back to "not detected".
  shared::StartUp();
  // The report waits for keys from the terminal: with standard input
  // redirected it is printed as text, as off a terminal.
  const bool shown = platform::BeginFullScreen(platform::ScreenPlace::Alternate, platform::SmallTerminal::Ends,
                                               platform::ColourUse::Decoration,
                                               platform::KeyUse::Terminal) == platform::FullScreenStart::Shown;
  SystemProfile profile;
  // The equipment word, country, BIOS date, MSCDEX and the XMS entry.
  DetectEarlyEnvironment(profile);
  shared::SetVideo(-1);
  // NO_COLOR asks for what "/M" gives: the monochrome set, here and on
  // the advertisement.
  const bool mono_switch = (!words.empty() && IsMonoSwitch(words.front())) || platform::NoColorRequested();
  const ColourScheme& colours = ChooseColourScheme(shared::VideoSegment, mono_switch);
  ExamineAfterVideo(profile);

  const DrawTimeFigures figures = QueryDrawTimeFigures(profile);
  DrawInfoScreen(profile, figures, colours, shown ? FoundItems::ByColour : FoundItems::ByColourAndMark);
  if (!shown) {
    // No terminal to show it on (a pipe, a file, TERM=dumb): the report
    // once as text, as it stands when the loop would start.
    ShowLiveFieldsOnce(profile, colours);
    platform::PrintScreenAsText();
    return 0;
  }
  RunLiveLoop(profile, colours);
  shared::CloseWindow();

  DrawAdvertisement(colours, mono_switch);
  platform::MoveToNormalScreen();  // the advertisement stays after the end
  return 0;
}

int RunVinfoJson() {
  shared::StartUp();
  SystemProfile profile;
  DetectEarlyEnvironment(profile);
  // What SetVideo finds, without taking the terminal: nothing is drawn.
  shared::DetectAdapter();
  shared::ReadScreenSize();
  ExamineAfterVideo(profile);
  const DrawTimeFigures figures = QueryDrawTimeFigures(profile);
  const platform::MachineProfile& machine = platform::TheMachine().Profile();
  const JsonMachine findings{.name = machine.name,
                             .description = machine.description,
                             .simulated = machine.kind == platform::MachineKind::Simulated,
                             .date = shared::TheClock.date_and_time(),
                             .speed_index_tenths = MeasureSpeedIndex(profile.processor_class),
                             .dos = DosVersion(),
                             .xms_version = XmsVersion(profile.xms_entry)};
  // Data, not screen text: its bytes go out as they are, one line at a time.
  for (const std::string& line : JsonReportLines(profile, figures, findings)) {
    platform::ConsoleWriteData(line);
    platform::ConsoleWriteLine("");
  }
  return 0;
}

}  // namespace sysinfo
