/*
 * Draws the information window from the detections in a SystemProfile and from the figures
 * gathered just before drawing. QueryDrawTimeFigures has to run first, because it also stores the
 * VESA result in the profile, which the video column reads later. DrawInfoScreen then opens the
 * window and fills it block by block; a list is written out in full before the row of the detected
 * item is recoloured. The helpers share one file-level setting, found_items, which decides whether
 * a detected item also gets a text mark. The online, date, time, speed index and screen CPS fields
 * get only their labels here.
 */
#include "sysinfo/info_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/window_stack.h"
#include "sysinfo/environment_detection.h"
#include "sysinfo/processor_detection.h"
#include "sysinfo/version_text.h"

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
// The list starts at row 4 and VESA is its entry 5, so its row is 9; this must move together with
// the list.
constexpr uint8_t kVesaRow = 9;
// Indexed by multitasker_state. Entry 0 only keeps the numbering straight and is not drawn, as the
// loop starts at 1.
constexpr std::array<std::string_view, 8> kMultitaskerNames = {
    "", "OS/2", "Windows", "DESQview", "TaskView", "TopView", "DoubleDos", "Virtual",
};
// Classes 0 to 10 fill rows 4 to 14, which ends the list directly above the "Cache" line at row
// 15.
constexpr int16_t kProcessorClasses = 11;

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

// Clamps before the cast so that a huge count does not turn negative: 3000000000 becomes
// 2147483647.
int32_t Shown(uint64_t value) { return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX)); }

void Highlight(int first_col, int last_col, int row, const ColourScheme& colours) {
  shared::SetAttrBox(U8(first_col), U8(row), U8(last_col), U8(row), colours.info_highlight);
}

constexpr char kFoundMark = '*';
// Set by DrawInfoScreen before it draws anything, so the column functions need not pass it on to
// HighlightFound.
FoundItems found_items = FoundItems::ByColour;

// A detected item of a list, whose text starts at `text_col`: highlighted,
// and in the text report marked in the blank column before its text.
void HighlightFound(int text_col, int first_col, int last_col, int row, const ColourScheme& colours) {
  Highlight(first_col, last_col, row, colours);
  if (found_items == FoundItems::ByColourAndMark) WriteAt(U8(text_col - 1), U8(row), std::string(1, kFoundMark));
}

void WriteHighlighted(int col, int row, std::string_view text, const ColourScheme& colours) {
  shared::WriteAtAttr(U8(col), U8(row), colours.info_highlight, text);
}

void DrawColumnRules(const ColourScheme& colours) {
  // Rows 0 and 24 belong to the frame, so the rules get joining characters there and plain bars in
  // rows 1 to 23. The text columns must stay clear of 21, 36 and 48.
  for (int col : {48, 36, 21}) {
    WriteHighlighted(col, 0, "\xC2", colours);
    WriteHighlighted(col, 24, "\xC1", colours);
    for (int row = 1; row <= 23; ++row) WriteHighlighted(col, row, "\xB3", colours);
  }
}

void DrawProductName(const ColourScheme& colours) {
  WriteHighlighted(1, 0, "\xB4 VANTOREL \xC3", colours);
  // The text takes columns 1 to 12. Resetting columns 2 to 11 leaves only the two end characters
  // in the highlight colour.
  shared::SetAttrBox(2, 0, 11, 0, colours.info_normal);
}

void DrawVideoColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(2, 2, "Video adapter");
  for (std::size_t i = 0; i < kAdapterLines.size(); ++i) WriteAt(2, U8(static_cast<int>(i) + 4), kAdapterLines[i]);
  // Classes 0 to 4 map to rows 4 to 8, so class 2 marks EGA at row 6. A higher class marks
  // nothing, and VESA is marked separately because it can be present along with an adapter.
  if (profile.adapter_class <= 4) HighlightFound(2, 1, 20, profile.adapter_class + 4, colours);
  if (profile.vesa_present) {
    WriteAt(11, kVesaRow,
            shared::NumText(profile.vesa_version.major) + "." + shared::NumText(profile.vesa_version.minor));
    HighlightFound(2, 2, 15, kVesaRow, colours);
  }
}

void DrawMultitaskerColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(23, 2, "Multitasker");
  for (int state = 1; state <= 7; ++state) WriteAt(23, U8(state + 3), kMultitaskerNames[static_cast<std::size_t>(state)]);
  const int state = profile.multitasker_state;
  // State 3 marks row 6, DESQview; state 0 or one above 7 leaves the whole list unmarked.
  if (state >= 1 && state <= 7) HighlightFound(23, 22, 35, state + 3, colours);
  const bool reports_version = state == 2 || state == 3 || state == 5;  // Windows, DESQview, TopView
  if (reports_version && profile.multitasker_version.Found()) {
    WriteAt(32, U8(state + 3), VersionText(profile.multitasker_version));
    // The version is written after its row was highlighted, so its cells are coloured again, up to
    // the last column before the rule at 36.
    Highlight(32, 35, state + 3, colours);
  }
  WriteAt(24, 20, "Screen CPS");
  // Only the "S" is coloured: it is the live loop's hot key for this test. The "C" of "Cache" and
  // the "T" in "Sound (Test)" are picked out in the same way.
  Highlight(24, 24, 20, colours);
}

void DrawProcessorColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(38, 2, "Processor");
  for (int16_t k = 0; k < kProcessorClasses; ++k) WriteAt(38, U8(k + 4), ProcessorName(k));
  if (profile.processor_class >= 0 && profile.processor_class < kProcessorClasses) {
    HighlightFound(38, 37, 47, profile.processor_class + 4, colours);
  }
  WriteAt(38, 15, "Cache");
  Highlight(38, 38, 15, colours);
  // The maker and brand of a processor with CPUID, in the column's free rows.
  constexpr uint8_t kFirstIdentityRow = 17, kLastIdentityRow = 23, kIdentityWidth = 10;
  uint8_t row = kFirstIdentityRow;
  for (const std::string& line : ProcessorIdentityLines(profile, kIdentityWidth)) {
    // Seven lines fit in rows 17 to 23. Further ones are dropped, as the next row is the bottom
    // frame.
    if (row > kLastIdentityRow) break;
    WriteAt(38, row++, line);
  }
}

// Tells three cases apart: not present, present with a known version, and present without one,
// which is shown as older than 2.00.
std::string MscdexText(const SystemProfile& profile) {
  if (!profile.mscdex_present) return "No";
  return profile.mscdex_version.Found() ? VersionText(profile.mscdex_version) : "<2.00";
}

void DrawRightColumn(const SystemProfile& profile, const DrawTimeFigures& figures, const ColourScheme& colours) {
  using shared::NumText;
  using shared::YesNoText;
  for (const auto& [row, label] : kRightLabels) WriteAt(kLabelCol, row, label);
  auto value = [](uint8_t row, std::string_view text) { WriteAt(kValueCol, row, text); };
  value(5, figures.operating_system);
  value(6, NumText(Shown(figures.file_table_entries)));
  value(7, ClockRateText(profile.processor_class, figures.clock_rate));
  value(9, MscdexText(profile));
  value(10, profile.mouse_present ? "Installed" : "None");
  value(11, profile.bios_date.empty() ? "Unknown" : profile.bios_date);
  value(12, YesNoText(figures.ibm_ps2));
  value(13, YesNoText(profile.share_present));
  value(14, YesNoText(profile.superstor_present));
  // The label text already carries "No" at column 67, so the row is overwritten only when a
  // version was found. Row 21 works the same way, and rows 22 and 23 keep their "0kb" when the
  // driver or its figure is absent.
  if (profile.stacker_version.Found()) value(15, VersionText(profile.stacker_version));
  value(16, YesNoText(profile.doublespace_present));
  value(17, YesNoText(profile.coprocessor_present));
  value(18, NumText(profile.code_page));
  value(19, YesNoText(profile.ipx_present));
  value(20, "$" + shared::HexText4(profile.screen_segment));
  if (profile.four_dos_version.Found()) value(21, VersionText(profile.four_dos_version));
  if (!profile.xms_entry.IsNull() && figures.xms_free_kb) value(22, NumText(Shown(*figures.xms_free_kb)) + "kb");
  if (profile.ems_present && figures.ems_free_kb) value(23, NumText(Shown(*figures.ems_free_kb)) + "kb");
  // Comes after all the values and covers columns 67 to 78 of every inner row, including the rows
  // whose values are filled in later.
  shared::SetAttrBox(kValueCol, 1, kValueCol + kValueWidth - 1, 23, colours.info_highlight);
}

void DrawSoundColumn(const SystemProfile& profile, const ColourScheme& colours) {
  WriteAt(2, 11, "Sound (Test)");
  Highlight(9, 9, 11, colours);
  WriteAt(2, 13, "Adlib");
  WriteAt(2, 14, "Soundblaster");
  // A Sound Blaster takes precedence: with its port known, only its own line is marked, even
  // though an FM chip was found as well.
  if (profile.fm_chip_present && profile.sound_blaster_port == 0) HighlightFound(2, 2, 6, 13, colours);
  if (profile.sound_blaster_port != 0) {
    // The port has four hex digits and the first is cut: 0x220 gives "0220" and is shown as
    // "$220", which ends at column 18 with the highlight.
    WriteAt(15, 14, "$" + shared::HexText4(profile.sound_blaster_port).substr(1));
    HighlightFound(2, 2, 18, 14, colours);
  }
}

void DrawDiskCacheBlock(const SystemProfile& profile, const DiskCacheStatistics& stats, const ColourScheme& colours) {
  // The texts, their positions and the highlight flag are decided in DiskCacheBlockOf; this
  // function only puts them on the screen.
  const DiskCacheBlock block = DiskCacheBlockOf(profile, stats);
  for (const ScreenText& text : block.texts) WriteAt(text.column, text.row, text.text);
  if (block.highlight) HighlightFound(2, 2, 10, 17, colours);
}

}  // namespace

std::string SpeedIndexField(uint32_t tenths) {
  std::string text = SpeedIndexText(tenths) + "  ";
  // "123,4" with its blanks is 7 characters and passes unchanged; text over 12 would run past
  // column 78 into the frame.
  if (text.size() > kValueWidth) text.resize(kValueWidth);
  return text;
}

// The profile's other detections must be complete before this call, since the processor class, XMS
// entry, EMS flag and disk cache version steer the queries below.
DrawTimeFigures QueryDrawTimeFigures(SystemProfile& profile) {
  const std::optional<VersionPair> vesa = QueryVesa();
  profile.vesa_present = vesa.has_value();
  // Without VESA the version is reset, so no older value stays in the profile.
  profile.vesa_version = vesa.value_or(VersionPair{});
  DrawTimeFigures figures;
  figures.operating_system = OperatingSystemText();
  figures.file_table_entries = CountFileTableEntries();
  figures.ibm_ps2 = IsIbmPs2();
  figures.clock_rate = MeasureClockRate(profile.processor_class);
  figures.xms_free_kb = XmsFreeKb(profile.xms_entry);
  figures.ems_free_kb = EmsFreeKb(profile.ems_present);
  figures.disk_cache = ReadDiskCacheStatistics(profile.disk_cache_version);
  return figures;
}

void DrawInfoScreen(const SystemProfile& profile, const DrawTimeFigures& figures, const ColourScheme& colours,
                    FoundItems found) {
  found_items = found;
  const int half = shared::HalfCols;
  // The window is 80 columns wide around the middle: a HalfCols of 40 gives columns 1 to 80, one
  // of 66 gives 27 to 106. These are screen positions, while everything drawn afterwards counts
  // from the frame corner as (0, 0).
  shared::OpenWindow(U8(half - 39), 1, U8(half + 40), 25, colours.info_highlight, colours.info_normal, kFrameSingle, 0,
                     colours.info_normal, " System information ");
  shared::HideCursor();
  DrawColumnRules(colours);
  DrawProductName(colours);
  // The column functions write without naming a colour, so the normal one has to be current before
  // they run. The rules and the product name above bring their own.
  shared::CurAttr = colours.info_normal;
  DrawVideoColumn(profile, colours);
  DrawMultitaskerColumn(profile, colours);
  DrawProcessorColumn(profile, colours);
  DrawRightColumn(profile, figures, colours);
  DrawSoundColumn(profile, colours);
  DrawDiskCacheBlock(profile, figures.disk_cache, colours);
}

}  // namespace sysinfo
