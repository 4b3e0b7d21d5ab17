/*
 * Answers INT 10h and feeds the CRT status port. InstallVideoServices copies the machine's video
 * profile into one VideoState, writes the start-up BIOS data and a blank screen, then registers
 * one handler per function number. The handlers keep mode, columns and cursor in the BIOS data
 * area and read them back on each call, so a change made there directly counts at the next
 * service. The shared VideoState holds the adapter and the status read counter. A request that the
 * adapter lacks returns with the registers untouched, which is how a probing program tells that it
 * is absent.
 */
#include "platform/bios/video_bios.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/machine/text_screen.h"
#include "platform/terminal/terminal_size.h"

namespace platform {

namespace {

using namespace bda;

constexpr uint16_t kCharHeight = 0x0085;       // 0040:0085, scan lines per character
constexpr uint16_t kPageSize = 0x004C;         // 0040:004C, bytes per display page
constexpr uint16_t kColorCursorShape = 0x0607;
constexpr uint16_t kMonoCursorShape = 0x0B0C;

bool IsMono(VideoAdapter a) { return a == VideoAdapter::Mda || a == VideoAdapter::EgaMono; }
bool HasEgaServices(VideoAdapter a) {
  return a == VideoAdapter::Ega || a == VideoAdapter::EgaMono || a == VideoAdapter::Vga;
}
bool HasPs2Services(VideoAdapter a) { return a == VideoAdapter::Mcga || a == VideoAdapter::Vga; }
// EGA and later BIOSes keep the row count at 0040:0084; MDA and CGA BIOSes leave it 0.
bool KeepsRowCount(VideoAdapter a) { return a != VideoAdapter::Mda && a != VideoAdapter::Cga; }

// SetMode compares the mono flag with the adapter, so a monochrome adapter accepts mode 7 alone
// and a colour one modes 0 to 3.
struct TextMode {
  uint8_t mode;
  uint8_t columns;
  bool mono;
};
// mode  columns  monochrome
constexpr std::array kTextModes = {
    TextMode{0, 40, false},
    TextMode{1, 40, false},
    TextMode{2, 80, false},
    TextMode{3, 80, false},
    TextMode{7, 80, true},
};

// One instance is shared by the INT 10h handlers and the status port of a machine; what a program
// may change through the services lives in the BIOS data area instead.
struct VideoState {
  VideoProfile profile;
  uint32_t status_reads = 0;  // drives the simulated retrace pattern
};

// The word is narrowed to a byte because GetMode returns it in AH; the widest host screen, 200
// columns, still fits.
uint8_t Columns(const Machine& m) { return static_cast<uint8_t>(m.Memory().Read16(kSegment, kScreenColumns)); }

// Byte offset of (column, row) of display page 0 as the BIOS addresses it.
uint16_t BiosCellOffset(const Machine& m, uint8_t column, uint8_t row) {
  // In an 80-column mode, column 5 of row 2 gives (2 * 80 + 5) * 2 = 330.
  return static_cast<uint16_t>((row * Columns(m) + column) * 2);
}

// The mask keeps the offset within the eight cursor words, so page 9 shares the word of page 1.
uint16_t CursorWordOffset(uint8_t page) { return static_cast<uint16_t>(kCursorPositions + (page & 7) * 2); }

// Offsets are 16 bits wide, so a segment holds at most 32768 cells; the largest host screen,
// 200x100, needs 20000.
void FillScreen(Machine& m, uint16_t segment, uint32_t cells, uint8_t attribute) {
  for (uint32_t i = 0; i < cells; ++i) {
    m.Memory().Write16(segment, static_cast<uint16_t>(i * 2), static_cast<uint16_t>(attribute << 8 | ' '));
  }
}

// Brings the whole BIOS data area into line with a mode, both at start-up and on a mode set: the
// cursors of all pages go home, page 0 becomes active and blinking is switched on.
void StoreMode(Machine& m, const VideoState& state, uint8_t mode, uint8_t columns, uint8_t rows, bool clear) {
  auto& mem = m.Memory();
  const bool mono = mode == kMonoTextMode;
  mem.Write8(kSegment, kVideoMode, mode);
  mem.Write16(kSegment, kScreenColumns, columns);
  mem.Write8(kSegment, kRowsMinusOne, KeepsRowCount(state.profile.adapter) ? static_cast<uint8_t>(rows - 1) : 0);
  // Monochrome wins over the row count: 14 lines there, 8 for more than 25 rows, and at 25 rows or
  // fewer 16 on VGA and 8 on other colour adapters.
  const uint8_t char_height = mono ? 14 : rows > 25 ? 8 : state.profile.adapter == VideoAdapter::Vga ? 16 : 8;
  mem.Write8(kSegment, kCharHeight, char_height);
  // 80x25 gives 4000 bytes. CursorCellOffset multiplies this value by the page number, so it must
  // agree with the columns and rows stored above.
  mem.Write16(kSegment, kPageSize, static_cast<uint16_t>(std::min<uint32_t>(columns * rows * 2u, 0xFFFFu)));
  for (uint8_t page = 0; page < 8; ++page) mem.Write16(kSegment, CursorWordOffset(page), 0);
  mem.Write16(kSegment, kCursorShape, mono ? kMonoCursorShape : kColorCursorShape);
  mem.Write8(kSegment, kActivePage, 0);
  mem.Write8(kSegment, kCrtModeControl, static_cast<uint8_t>(mem.Read8(kSegment, kCrtModeControl) | kCrtBlinkBit));
  // A 40-column mode still clears 80 cells for each row, 2000 in all at 25 rows, so no text of an
  // earlier 80x25 screen stays behind its visible part.
  if (clear) FillScreen(m, TextSegmentForMode(mode), static_cast<uint32_t>(std::max<uint8_t>(columns, 80)) * rows, 0x07);
}

// Equipment word bits 4-5: initial video mode (3 = 80x25 monochrome, 2 = 80x25 colour).
void StoreEquipment(Machine& m, bool mono) {
  auto& mem = m.Memory();
  // Only bits 4-5 are replaced; the rest of the word belongs to other equipment. 0021h becomes
  // 0031h on a monochrome adapter and stays 0021h on a colour one.
  uint16_t equipment = static_cast<uint16_t>(mem.Read16(kSegment, kEquipmentWord) & ~0x0030);
  equipment |= mono ? 0x0030 : 0x0020;
  mem.Write16(kSegment, kEquipmentWord, equipment);
}

// --- INT 10h functions -------------------------------------------------------

void SetMode(Machine& m, Regs& r, const VideoState& state) {
  const uint8_t mode = r.al() & 0x7F;
  // Bit 7 of AL asks to keep the screen contents: AL = 83h sets mode 3 without clearing, AL = 03h
  // clears.
  const bool clear = (r.al() & 0x80) == 0;
  const auto* text = std::find_if(kTextModes.begin(), kTextModes.end(), [&](const TextMode& t) { return t.mode == mode; });
  if (text == kTextModes.end() || text->mono != IsMono(state.profile.adapter)) return;  // not a text mode this adapter has
  // A mode set gives 25 rows and the table's columns, whatever geometry the profile started with.
  StoreMode(m, state, mode, text->columns, 25, clear);
}

void SetCursorShape(Machine& m, Regs& r) { m.Memory().Write16(kSegment, kCursorShape, r.cx); }

void SetCursorPosition(Machine& m, Regs& r) {
  // Row in the high byte, column in the low one: row 12, column 40 is stored as 0C28h. ReadCursor
  // hands the same word back in DX.
  m.Memory().Write16(kSegment, CursorWordOffset(r.bh()), static_cast<uint16_t>(r.dh() << 8 | r.dl()));
}

void ReadCursor(Machine& m, Regs& r) {
  r.dx = m.Memory().Read16(kSegment, CursorWordOffset(r.bh()));
  r.cx = m.Memory().Read16(kSegment, kCursorShape);
}

// Turns the stored cursor of a page into a buffer offset. With 4000-byte pages of 80 columns, a
// cursor word of 0205h on page 1 gives 4000 + 330 = 4330.
uint16_t CursorCellOffset(const Machine& m, uint8_t page) {
  const uint16_t pos = m.Memory().Read16(kSegment, CursorWordOffset(page));
  const uint16_t page_start = static_cast<uint16_t>(page * m.Memory().Read16(kSegment, kPageSize));
  return static_cast<uint16_t>(page_start + BiosCellOffset(m, static_cast<uint8_t>(pos), static_cast<uint8_t>(pos >> 8)));
}

uint16_t CurrentSegment(const Machine& m) { return TextSegmentForMode(m.Memory().Read8(kSegment, kVideoMode)); }

// The character is the low byte of a cell and the attribute the high one, so a single word read
// fills AL and AH.
void ReadCell(Machine& m, Regs& r) { r.ax = m.Memory().Read16(CurrentSegment(m), CursorCellOffset(m, r.bh())); }

// 09h (character and attribute) and 0Ah (character only), CX times from the
// cursor on; the cursor stays where it is.
void WriteCells(Machine& m, Regs& r, bool with_attribute) {
  const uint16_t segment = CurrentSegment(m);
  uint16_t offset = CursorCellOffset(m, r.bh());
  // Cells are written in a straight line, so a run that passes the last column goes on in the next
  // row. CX = 0 writes nothing, and the offset wraps within the segment.
  for (uint16_t i = 0; i < r.cx; ++i, offset = static_cast<uint16_t>(offset + 2)) {
    m.Memory().Write8(segment, offset, r.al());
    if (with_attribute) m.Memory().Write8(segment, static_cast<uint16_t>(offset + 1), r.bl());
  }
}

void GetMode(Machine& m, Regs& r) {
  r.set_al(m.Memory().Read8(kSegment, kVideoMode));
  r.set_ah(Columns(m));
  r.set_bh(m.Memory().Read8(kSegment, kActivePage));
}

// 10h: only AL = 03h (blink or bright background) is answered, by EGA and later.
void Palette(Machine& m, Regs& r, const VideoState& state) {
  if (r.al() != 0x03 || !HasEgaServices(state.profile.adapter)) return;
  uint8_t crt = m.Memory().Read8(kSegment, kCrtModeControl);
  // BL = 0 gives bright backgrounds, any other value blinking; the other bits of the byte are
  // kept.
  crt = r.bl() ? static_cast<uint8_t>(crt | kCrtBlinkBit) : static_cast<uint8_t>(crt & ~kCrtBlinkBit);
  m.Memory().Write8(kSegment, kCrtModeControl, crt);
}

// BL picks the subfunction. A caller that asks with BL = 10h and finds it unchanged knows that
// there is no EGA or VGA.
void AlternateSelect(Machine&, Regs& r, const VideoState& state) {
  const VideoAdapter a = state.profile.adapter;
  if (r.bl() == 0x10 && HasEgaServices(a)) {
    r.set_bh(IsMono(a) ? 1 : 0);
    r.set_bl(3);       // 256 KiB
    r.cx = IsMono(a) ? 0x000B : 0x0009;  // feature bits 0, switches: enhanced colour or mono display
  } else if (r.bl() == 0x32 && HasPs2Services(a)) {
    // AL = 12h tells the caller that the function is supported; nothing else changes.
    r.set_al(0x12);
  }
}

void DisplayCombination(Machine&, Regs& r, const VideoState& state) {
  if (r.al() != 0x00 || !HasPs2Services(state.profile.adapter)) return;
  // AL equal to the function number marks the call as supported, so it is set only after the
  // adapter check.
  r.set_al(0x1A);
  r.bx = state.profile.adapter == VideoAdapter::Vga ? 0x0008 : 0x000C;  // VGA colour; MCGA analogue colour
}

void SaveStateSize(Machine&, Regs& r, const VideoState& state) {
  if (r.al() != 0x00 || state.profile.adapter != VideoAdapter::Vga) return;
  r.set_al(0x1C);
  r.bx = 0x000D;  // 64-byte blocks for all state
}

// 4F00h: the VESA controller information block at ES:DI.
void VesaQuery(Machine& m, Regs& r, const VideoState& state) {
  if (r.al() != 0x00 || !state.profile.vesa) return;
  const VesaInfo v = *state.profile.vesa;
  auto& mem = m.Memory();
  constexpr std::string_view kSignature = "VESA";
  constexpr std::string_view kOem = "Vantorel simulated VESA BIOS";
  // Clearing comes first: it zeroes the fields not filled below and supplies the zero byte that
  // ends the OEM string.
  for (uint16_t i = 0; i < 256; ++i) mem.Write8(r.es, static_cast<uint16_t>(r.di + i), 0);
  for (uint16_t i = 0; i < kSignature.size(); ++i) mem.Write8(r.es, static_cast<uint16_t>(r.di + i), static_cast<uint8_t>(kSignature[i]));
  // Minor before major makes the two bytes a little-endian version word: version 1.2 reads as
  // 0102h.
  mem.Write8(r.es, static_cast<uint16_t>(r.di + 4), v.minor);
  mem.Write8(r.es, static_cast<uint16_t>(r.di + 5), v.major);
  // The OEM string and the (empty) mode list live in the reserved tail of the block.
  const uint16_t oem = static_cast<uint16_t>(r.di + 0x40);
  for (uint16_t i = 0; i < kOem.size(); ++i) mem.Write8(r.es, static_cast<uint16_t>(oem + i), static_cast<uint8_t>(kOem[i]));
  // Far pointers are stored offset first, then segment; both point into the caller's own block, so
  // they hold as long as that block does.
  mem.Write16(r.es, static_cast<uint16_t>(r.di + 6), oem);
  mem.Write16(r.es, static_cast<uint16_t>(r.di + 8), r.es);
  const uint16_t modes = static_cast<uint16_t>(r.di + 0x80);
  // FFFFh ends a mode list, so as the first entry it makes the list empty.
  mem.Write16(r.es, modes, 0xFFFF);
  mem.Write16(r.es, static_cast<uint16_t>(r.di + 14), modes);
  mem.Write16(r.es, static_cast<uint16_t>(r.di + 16), r.es);
  mem.Write16(r.es, static_cast<uint16_t>(r.di + 18), v.memory_64k_blocks);
  // AL = 4Fh says that the function is supported, AH = 0 that it succeeded.
  r.ax = 0x004F;
}

// Status register: display enable toggles with every few reads, as the beam
// would, so a retrace wait always ends and sees both phases. Cycle of eight
// reads: 1 0 1 1 0 0 0 0 (bit 0), vertical retrace on the last two.
uint8_t ReadStatus(VideoState& state) {
  constexpr std::array<uint8_t, 8> kPattern = {1, 0, 1, 1, 0, 0, kStatusVerticalRetrace, kStatusVerticalRetrace};
  // Successive reads return F1, F0, F1, F1, F0, F0, F8, F8 (hex) with the upper bits added below.
  // Eight divides the counter's range, so its overflow does not break the cycle.
  const uint8_t phase = kPattern[state.status_reads++ % kPattern.size()];
  return static_cast<uint8_t>(phase | 0xF0);
}

}  // namespace

void InstallVideoServices(Machine& machine) {
  // The handlers and the port reader each hold a share, so the state outlives this function.
  auto state = std::make_shared<VideoState>();
  state->profile = machine.Profile().video;
  // Must come before StoreMode, which takes the columns and rows from the profile. Both fit a
  // byte, as the host's screen is at most 200x100.
  if (machine.IsHost()) {
    const TerminalSize size = HostScreenSize();
    state->profile.columns = static_cast<uint8_t>(size.columns);
    state->profile.rows = static_cast<uint8_t>(size.rows);
  }
  const VideoProfile& p = state->profile;
  StoreEquipment(machine, IsMono(p.adapter));
  StoreMode(machine, *state, p.mode, p.columns, p.rows, true);

  // Adapts a handler that wants the VideoState to the form the machine calls, with the state bound
  // in.
  auto fn = [&machine, state](uint8_t ah, auto handler) {
    machine.SetFunctionService(0x10, ah, [state, handler](Machine& m, Regs& r) { handler(m, r, *state); });
  };
  fn(0x00, [](Machine& m, Regs& r, VideoState& s) { SetMode(m, r, s); });
  fn(0x01, [](Machine& m, Regs& r, VideoState&) { SetCursorShape(m, r); });
  fn(0x02, [](Machine& m, Regs& r, VideoState&) { SetCursorPosition(m, r); });
  fn(0x03, [](Machine& m, Regs& r, VideoState&) { ReadCursor(m, r); });
  fn(0x08, [](Machine& m, Regs& r, VideoState&) { ReadCell(m, r); });
  fn(0x09, [](Machine& m, Regs& r, VideoState&) { WriteCells(m, r, true); });
  fn(0x0A, [](Machine& m, Regs& r, VideoState&) { WriteCells(m, r, false); });
  fn(0x0F, [](Machine& m, Regs& r, VideoState&) { GetMode(m, r); });
  fn(0x10, [](Machine& m, Regs& r, VideoState& s) { Palette(m, r, s); });
  fn(0x12, [](Machine& m, Regs& r, VideoState& s) { AlternateSelect(m, r, s); });
  fn(0x1A, [](Machine& m, Regs& r, VideoState& s) { DisplayCombination(m, r, s); });
  fn(0x1C, [](Machine& m, Regs& r, VideoState& s) { SaveStateSize(m, r, s); });
  fn(0x4F, [](Machine& m, Regs& r, VideoState& s) { VesaQuery(m, r, s); });

  // Only the port of the adapter's own kind is installed, since programs tell monochrome from
  // colour by which one responds.
  const uint16_t status_port = IsMono(p.adapter) ? kMonoStatusPort : kColorStatusPort;
  machine.SetPort(status_port, [state](Machine&, uint16_t) { return ReadStatus(*state); }, nullptr);
}

}  // namespace platform
