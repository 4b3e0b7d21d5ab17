// The detected items of v-info --json against the rows the information
// screen highlights for them, on every machine profile: the text report
// shows the lists, and only the highlight says which item was found.

#include "sysinfo/json_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/profiles.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/window_stack.h"
#include "sysinfo/colour_scheme.h"
#include "sysinfo/detections.h"
#include "sysinfo/info_screen.h"
#include "sysinfo/tests/screen_reader.h"

namespace sysinfo {
namespace {

using testing::RowHasAttr;
using testing::TextAt;

constexpr uint8_t H = kNormalColours.info_highlight;

// The value of the first member `key` at or after line `from` of the
// object's lines, as written ("\"VGA\"", "null", "{").
std::string Member(const std::vector<std::string>& lines, const std::string& key, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    const size_t at = lines[i].find("\"" + key + "\": ");
    if (at == std::string::npos) continue;
    std::string value = lines[i].substr(at + key.size() + 4);
    if (!value.empty() && value.back() == ',') value.pop_back();
    return value;
  }
  return "(none)";
}

size_t LineOf(const std::vector<std::string>& lines, const std::string& key) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("\"" + key + "\": ") != std::string::npos) return i;
  }
  return lines.size();
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TEST(JsonReport, TheDetectedItemsAreTheRowsTheScreenHighlights) {
  for (const platform::MachineProfile& machine : platform::MachineProfiles()) {
    SCOPED_TRACE(machine.name);
    platform::SelectMachine(machine.name);
    // The start-up in V-INFO's order (detections.h).
    SystemProfile profile;
    shared::StartUp();
    DetectEarlyEnvironment(profile);
    shared::SetVideo(-1);
    profile.adapter_class = shared::AdapterType;
    profile.code_page = shared::CodePage;
    DetectMultitasker(profile);
    DetectProcessorAndEnvironment(profile);
    DetectSoundCards(profile);
    profile.screen_segment = shared::VideoSegment;
    const DrawTimeFigures figures = QueryDrawTimeFigures(profile);
    DrawInfoScreen(profile, figures, kNormalColours);
    const std::vector<std::string> json = JsonReportLines(profile, figures, JsonMachine{.name = machine.name});

    std::string adapter = "null";
    for (int row = 4; row <= 8; ++row) {
      if (RowHasAttr(1, 20, row, H)) adapter = Quoted(Trimmed(TextAt(2, row, 8)));
    }
    EXPECT_EQ(Member(json, "adapter"), adapter);

    std::string model = "null";
    for (int row = 4; row <= 14; ++row) {
      if (RowHasAttr(37, 47, row, H)) model = Quoted(Trimmed(TextAt(38, row, 9)));
    }
    EXPECT_EQ(Member(json, "model"), model);

    std::string multitasker = "null";
    for (int row = 4; row <= 10; ++row) {
      if (RowHasAttr(22, 31, row, H)) multitasker = Quoted(Trimmed(TextAt(23, row, 9)));
    }
    EXPECT_EQ(multitasker == "null" ? Member(json, "multitasker") : Member(json, "name", LineOf(json, "multitasker")),
              multitasker);

    // Adlib is highlighted only when no Sound Blaster was found.
    const bool blaster = Member(json, "sound_blaster_port") != "null";
    EXPECT_EQ(RowHasAttr(2, 18, 14, H), blaster);
    if (!blaster) {
      EXPECT_EQ(RowHasAttr(2, 6, 13, H), Member(json, "fm_chip") == "true");
    }
    EXPECT_EQ(RowHasAttr(2, 10, 17, H), Member(json, "disk_cache") != "null");
    while (shared::WindowCount > 0) shared::CloseWindow();
  }
}

// Texts from the machine are escaped as JSON needs them and read as the
// DOS bytes they are.
TEST(JsonReport, TextsAreEscapedAndInUtf8) {
  SystemProfile profile;
  profile.processor_class = 10;
  profile.cpu_vendor = "GenuineIntel";
  profile.cpu_brand = "Odd \"name\" \\ tab\there \x9B";  // 9Bh: the cent sign in code page 437
  profile.bios_date = "01/02/03";
  const std::vector<std::string> json = JsonReportLines(profile, DrawTimeFigures{}, JsonMachine{.name = "host"});
  EXPECT_EQ(Member(json, "brand"), "\"Odd \\\"name\\\" \\\\ tab\\u0009here \u00A2\"");
  EXPECT_EQ(Member(json, "maker"), "\"Intel\"");
  EXPECT_EQ(Member(json, "bios_date"), "\"01/02/03\"");
  EXPECT_EQ(json.front(), "{");
  EXPECT_EQ(json.back(), "}");
}

}  // namespace
}  // namespace sysinfo
