#include "sysinfo/info_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/window_stack.h"
#include "sysinfo/processor_names.h"

namespace sysinfo {

namespace {

using shared::WriteAt;

constexpr uint8_t kFrameSingle = 1;
constexpr uint8_t kLabelCol = 50;

// Rows of the video list and the multitasker list.
constexpr std::array<std::string_view, 6> kAdapterLines = {
    "Hercules (720x348)", "CGA      (640x200)", "EGA      (640x350)",
    "MCGA     (640x480)", "VGA      (640x480)", "VESA",
};
constexpr uint8_t kVesaRow = 9;
constexpr std::array<std::string_view, 8> kMultitaskerNames = {
    "", "OS/2", "Windows", "DESQview", "TaskView", "TopView", "DoubleDos", "Virtual",
};
constexpr int kOs2DosMajor = 20;

// The right column's labels; values follow at column 67.
//                                              row  label
constexpr std::array<std::pair<uint8_t, std::string_view>, 23> kRightLabels = {{
    {1, "V-INFO version   1.50"},
    {2, "Online time"},
    {3, "Date"},
    {4, "Time"},
    {5, "Operating system"},
    {6, "FILES=           "},
    {7, "CPU speed "},
    {8, "Speed index"},
    {9, "MSCDEX (CD-ROM)"},
    {10, "Mouse"},
    {11, "Biosdate         "},
    {12, "IBM PS/2         "},
    {13, "SHARE.EXE        "},
    {14, "SuperStor        "},
    {15, "Stacker          No"},
    {16, "DoubleSpace      "},
    {17, "Co-processor     "},
    {18, "Code page        "},
    {19, "IPX              "},
    {20, "Screen segment   $"},
    {21, "4DOS             No"},
    {22, "XMS Free         0kb"},
    {23, "EMS Free         0kb"},
}};

uint8_t U8(int value) { return static_cast<uint8_t>(value); }

int32_t Shown(uint64_t value) { return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX)); }

void Highlight(int first_col, int last_col, int row, const ColourScheme& colours) {
  shared::SetAttrBox(U8(first_col), U8(row), U8(last_col), U8(row), colours.info_highlight);
}

void WriteHighlighted(int col, int row, std::string_view text, const ColourScheme& colours) {
  shared::WriteAtAttr(U8(col), U8(row), colours.info_highlight, text);
}

void DrawColumnRules(const ColourScheme& colours) {
  for (int col : {48, 36, 21}) {
    WriteHighlighted(col, 0, "\xC2", colours);
    WriteHighlighted(col, 24, "\xC1", colours);
    for (int row = 1; row <= 23; ++row) WriteHighlighted(col, row, "\xB3", colours);
  }
}

void DrawProductName(const ColourScheme& colours) {
  WriteHighlighted(1, 0, "\xB4 VANTOREL \xC3", colours);
  shared::SetAttrBox(2, 0, 11, 0, colours.info_normal);
}

void DrawVideoColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(2, 2, "Video adapter");
  for (std::size_t i = 0; i < kAdapterLines.size(); ++i) WriteAt(2, U8(static_cast<int>(i) + 4), kAdapterLines[i]);
  if (profile.adapter_class <= 4) Highlight(1, 20, profile.adapter_class + 4, colours);
  if (profile.vesa_present) {
    WriteAt(11, kVesaRow,
            shared::NumText(profile.vesa_version.major) + "." + shared::NumText(profile.vesa_version.minor));
    Highlight(2, 15, kVesaRow, colours);
  }
}

void DrawMultitaskerColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(23, 2, "Multitasker");
  for (int state = 1; state <= 7; ++state) WriteAt(23, U8(state + 3), kMultitaskerNames[static_cast<std::size_t>(state)]);
  const int state = profile.multitasker_state;
  if (state >= 1 && state <= 7) Highlight(22, 35, state + 3, colours);
  const bool reports_version = state == 2 || state == 3 || state == 5;  // Windows, DESQview, TopView
  if (reports_version && profile.multitasker_version.Found()) {
    WriteAt(32, U8(state + 3), VersionText(profile.multitasker_version));
    Highlight(32, 35, state + 3, colours);
  }
  WriteAt(24, 20, "Screen CPS");
  Highlight(24, 24, 20, colours);
}

void DrawProcessorColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(38, 2, "Processor");
  for (std::size_t k = 0; k < kProcessorNames.size(); ++k) WriteAt(38, U8(static_cast<int>(k) + 4), kProcessorNames[k]);
  if (profile.processor_class >= 0 && profile.processor_class < static_cast<int16_t>(kProcessorNames.size())) {
    Highlight(37, 47, profile.processor_class + 4, colours);
  }
  WriteAt(38, 15, "Cache");
  Highlight(38, 38, 15, colours);
}

std::string OperatingSystemText(DosVersion dos) {
  if (dos.al >= kOs2DosMajor) return "OS/2 " + VersionText({static_cast<uint8_t>(dos.al / 10), dos.ah});
  return "DOS  " + VersionText({dos.al, dos.ah});
}

std::string MscdexText(const SystemProfile& profile) {
  if (!profile.mscdex_present) return "No";
  return profile.mscdex_version.Found() ? VersionText(profile.mscdex_version) : "<2.00";
}

void DrawRightColumn(const SystemProfile& profile, const DrawTimeFigures& figures, const ColourScheme& colours) {
  using shared::NumText;
  using shared::YesNoText;
  for (const auto& [row, label] : kRightLabels) WriteAt(kLabelCol, row, label);
  auto value = [](uint8_t row, std::string_view text) { WriteAt(kValueCol, row, text); };
  value(5, OperatingSystemText(figures.dos_version));
  value(6, NumText(Shown(figures.file_table_entries)));
  if (profile.processor_class != -1 && profile.processor_class != 1 && figures.clock_rate) {
    value(7, ClockRateText(*figures.clock_rate));
  }
  value(9, MscdexText(profile));
  value(10, profile.mouse_present ? "Installed" : "None");
  value(11, profile.bios_date.empty() ? "Unknown" : profile.bios_date);
  value(12, YesNoText(figures.ibm_ps2));
  value(13, YesNoText(profile.share_present));
  value(14, YesNoText(profile.superstor_present));
  if (profile.stacker_version.Found()) value(15, VersionText(profile.stacker_version));
  value(16, YesNoText(profile.doublespace_present));
  value(17, YesNoText(profile.coprocessor_present));
  value(18, NumText(profile.code_page));
  value(19, YesNoText(profile.ipx_present));
  value(20, "$" + shared::HexText4(profile.screen_segment));
  if (profile.four_dos_version.Found()) value(21, VersionText(profile.four_dos_version));
  if (!profile.xms_entry.IsNull() && figures.xms_free_kb) value(22, NumText(Shown(*figures.xms_free_kb)) + "kb");
  if (profile.ems_present && figures.ems_free_kb) value(23, NumText(Shown(*figures.ems_free_kb)) + "kb");
  shared::SetAttrBox(kValueCol, 1, kValueCol + kValueWidth - 1, 23, colours.info_highlight);
}

void DrawSoundColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(2, 11, "Sound (Test)");
  Highlight(9, 9, 11, colours);
  WriteAt(2, 13, "Adlib");
  WriteAt(2, 14, "Soundblaster");
  if (profile.fm_chip_present && profile.sound_blaster_port == 0) Highlight(2, 6, 13, colours);
  if (profile.sound_blaster_port != 0) {
    WriteAt(15, 14, "$" + shared::HexText4(profile.sound_blaster_port).substr(1));
    Highlight(2, 18, 14, colours);
  }
}

void DrawDiskCacheBlock(const SystemProfile& profile, const DiskCacheStatistics& stats, const ColourScheme& colours) {
  if (profile.hyperdisk_present) {
    WriteAt(2, 17, "HyperDisk");
    Highlight(2, 10, 17, colours);
    return;
  }
  WriteAt(2, 17, "DiskCache");
  if (!profile.disk_cache_version.Found()) return;
  Highlight(2, 10, 17, colours);
  WriteAt(16, 17, VersionText(profile.disk_cache_version));
  auto line = [](uint8_t row, std::string_view label, uint64_t number) {
    WriteAt(2, row, std::string(label) + shared::NumTextW(Shown(number), 11));
  };
  if (!(stats.hits == 1 && stats.misses == 1)) {
    line(18, "Hits   ", stats.hits);
    line(19, "Misses ", stats.misses);
    const uint64_t total = uint64_t{stats.hits} + stats.misses;
    if (total != 0) line(20, "% Hits ", uint64_t{stats.hits} * 100 / total);
  }
  line(21, "Size   ", stats.size);
  line(22, "Windows", stats.windows);
}

}  // namespace

std::string VersionText(VersionPair version) {
  return shared::NumText(version.major) + shared::DecimalSeparator + shared::NumTextZ(version.minor, 2);
}

std::string ClockRateText(ClockRate rate) {
  const uint32_t whole = rate.whole_mhz + rate.hundredths / 100u;
  return shared::NumText(Shown(whole)) + shared::DecimalSeparator + shared::NumTextZ(rate.hundredths % 100, 2) +
         " MHz";
}

std::string SpeedIndexText(uint32_t tenths) {
  std::string text = shared::NumText(Shown(tenths / 10)) + shared::DecimalSeparator +
                     shared::NumText(static_cast<int32_t>(tenths % 10)) + "  ";
  if (text.size() > kValueWidth) text.resize(kValueWidth);
  return text;
}

DrawTimeFigures QueryDrawTimeFigures(SystemProfile& profile) {
  QueryVesa(profile);
  DrawTimeFigures figures;
  figures.dos_version = QueryDosVersion();
  figures.file_table_entries = QueryFileTableEntries();
  figures.ibm_ps2 = QueryIbmPs2();
  figures.clock_rate = MeasureClockRate(profile.processor_class);
  figures.xms_free_kb = QueryXmsFreeKb(profile);
  figures.ems_free_kb = QueryEmsFreeKb(profile);
  figures.disk_cache = QueryDiskCacheStatistics(profile);
  return figures;
}

void DrawInfoScreen(const SystemProfile& profile, const DrawTimeFigures& figures, const ColourScheme& colours) {
  const int half = shared::HalfCols;
  shared::OpenWindow(U8(half - 39), 1, U8(half + 40), 25, colours.info_highlight, colours.info_normal, kFrameSingle, 0,
                     colours.info_normal, " System information ");
  shared::HideCursor();
  DrawColumnRules(colours);
  DrawProductName(colours);
  shared::CurAttr = colours.info_normal;
  DrawVideoColumn(profile, colours);
  DrawMultitaskerColumn(profile, colours);
  DrawProcessorColumn(profile, colours);
  DrawRightColumn(profile, figures, colours);
  DrawSoundColumn(profile, colours);
  DrawDiskCacheBlock(profile, figures.disk_cache, colours);
}

}  // namespace sysinfo
