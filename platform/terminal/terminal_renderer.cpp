/*
 * Takes a snapshot of the machine's text buffer and BIOS cursor, and turns the difference between
 * two snapshots into escape sequences. CapturePicture makes the snapshot; Update compares it with
 * shown_, the picture of the previous call, and gets the bytes of a changed cell from
 * SgrForAttribute and the charset. Update returns its bytes and at once counts them as shown, so
 * the caller must write them out completely and in order, or call Invalidate.
 */
#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/machine/text_screen.h"

namespace platform {

namespace {

// PC colour number (blue = 1, red = 4) to ANSI colour number (red = 1, blue = 4).
constexpr std::array<int, 8> kAnsiOfPcColor = {0, 4, 2, 6, 1, 5, 3, 7};

// Built at first use and kept until the program ends, so a renderer may hold its address as the
// default charset.
const ConsoleCharset& Utf8Charset() {
  static const ConsoleCharset utf8 = ConsoleCharset::Utf8();
  return utf8;
}

void AppendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

// Takes zero-based positions; the sequence is one-based with the row first: column 9, row 2 gives
// ESC[3;10H.
void AppendMove(std::string& out, uint16_t column, uint16_t row) {
  out += "\x1b[";
  AppendNumber(out, row + 1u);
  out += ';';
  AppendNumber(out, column + 1u);
  out += 'H';
}

// Cursor shape from the BIOS start and end scan lines: a start line with
// bit 5 set, or one below the end line, hides the cursor (HideCursor uses
// 14, 0); a cursor of at least half the cell's height is a block.
CursorView CursorOf(const Machine& m, const TextScreenLayout& layout) {
  const auto& mem = m.Memory();
  const uint16_t position = mem.Read16(bda::kSegment, bda::kCursorPositions);
  const uint16_t shape = mem.Read16(bda::kSegment, bda::kCursorShape);
  const uint8_t start = static_cast<uint8_t>(shape >> 8);
  const uint8_t end = static_cast<uint8_t>(shape & 0x1F);
  CursorView c;
  // The low byte is the column, the high byte the row: 0A05h is row 10, column 5.
  c.column = static_cast<uint8_t>(position);
  c.row = static_cast<uint8_t>(position >> 8);
  c.visible = (start & 0x20) == 0 && (start & 0x1F) <= end && c.column < layout.columns && c.row < layout.rows;
  const int cell_lines = layout.monochrome ? 14 : 8;
  c.style = (end - (start & 0x1F) + 1) * 2 >= cell_lines ? CursorStyle::Block : CursorStyle::Underline;
  return c;
}

}  // namespace

TerminalRenderer::TerminalRenderer(TerminalDialect dialect, const ConsoleCharset* charset, bool colours)
    : dialect_(dialect), charset_(charset ? charset : &Utf8Charset()), colours_(colours) {}

TerminalDialect TerminalDialect::FromTerm(const char* term) {
  const std::string_view name = term ? term : "";
  return TerminalDialect{name == "linux" || name.starts_with("linux-")};
}

ScreenPicture CapturePicture(const Machine& machine) {
  const TextScreenLayout layout = CurrentTextLayout(machine);
  ScreenPicture p;
  p.columns = layout.columns;
  p.rows = layout.rows;
  p.monochrome = layout.monochrome;
  p.blink = layout.blink;
  p.cells.resize(static_cast<size_t>(p.columns) * p.rows);
  const uint32_t start = MemoryImage::Linear(layout.segment, 0);
  const size_t bytes = p.cells.size() * 2;
  // A cell in video memory is the character byte, then the attribute byte, which is a
  // little-endian uint16_t as it stands; other hosts assemble each cell through Read16.
  if constexpr (std::endian::native == std::endian::little) {
    if (start + bytes <= MemoryImage::kSize) {  // a text buffer never wraps; the check keeps it so
      std::memcpy(p.cells.data(), machine.Memory().Data() + start, bytes);
    }
  } else {
    for (size_t i = 0; i < p.cells.size(); ++i) {
      p.cells[i] = machine.Memory().Read16(layout.segment, static_cast<uint16_t>(i * 2));
    }
  }
  p.cursor = CursorOf(machine, layout);
  return p;
}

namespace {

std::string ColourlessSgr(int fg, int bg, bool blinking, bool monochrome) {
  const int fg3 = fg & 0x07;
  std::string sgr = "\x1b[0";
  if (fg == bg) {
    sgr += ";8";
  } else if (fg == 0x08) {
    sgr += ";2";
  } else if (fg & 0x08) {
    sgr += ";1";
  }
  // On a colour screen 1Eh gives ESC[0;1;7m. On a monochrome one its background is neither 7 nor
  // 0, so only the bold remains.
  if (monochrome ? bg == 7 && fg3 == 0 : bg != 0) sgr += ";7";
  if (monochrome && fg3 == 1 && bg == 0) sgr += ";4";
  if (blinking) sgr += ";5";
  return sgr + 'm';
}

}  // namespace

std::string SgrForAttribute(uint8_t attribute, bool monochrome, bool blink, bool colours) {
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  const bool bit7 = (attribute & 0x80) != 0;
  if (!colours) return ColourlessSgr(fg, bg, bit7 && blink, monochrome);
  // The leading 0 drops the styles of the previous attribute, so no sequence depends on the one
  // before it.
  std::string sgr = "\x1b[0;";
  if (monochrome) {
    const int fg3 = fg & 0x07;
    if (bg == 7 && fg3 == 0) {
      sgr += "30;47";  // reverse video
    } else if (bg == 0 && fg3 == 0) {
      sgr += "30;40";  // invisible
    } else {
      sgr += (fg & 0x08) ? "97;40" : "37;40";
      if (fg3 == 1) sgr += ";4";  // underline
    }
    if (bit7 && blink) sgr += ";5";
    return sgr + 'm';
  }
  AppendNumber(sgr, static_cast<unsigned>(fg < 8 ? 30 + kAnsiOfPcColor[fg] : 90 + kAnsiOfPcColor[fg - 8]));
  sgr += ';';
  // Bit 7 is either blink or a bright background: 9Eh gives 93;44;5 with blink and 93;104 without.
  AppendNumber(sgr, static_cast<unsigned>((bit7 && !blink ? 100 : 40) + kAnsiOfPcColor[bg]));
  if (bit7 && blink) sgr += ";5";
  return sgr + 'm';
}

std::string TerminalRenderer::Update(const ScreenPicture& next, uint16_t columns, uint16_t rows, uint16_t first_row) {
  std::string out;
  // Keeps the view inside the picture: 25 rows on a 24-row terminal allow a first_row of at most
  // 1, and a picture that fits starts at 0.
  first_row = std::min<uint16_t>(first_row, next.rows > rows ? static_cast<uint16_t>(next.rows - rows) : 0);
  // Past this test shown_.cells has the size and row layout of next.cells, which the memcmp below
  // relies on; before the first call it is empty and valid_ is false. The terminal's own size is
  // not compared, so a resize needs Invalidate.
  const bool full = !valid_ || shown_.columns != next.columns || shown_.rows != next.rows ||
                    shown_.monochrome != next.monochrome || shown_.blink != next.blink || first_row_ != first_row;
  // Colours are reset before the clear because many terminals fill the cleared screen with the
  // current background.
  if (full) out += "\x1b[0m\x1b[H\x1b[2J";
  const uint16_t visible_columns = std::min(columns, next.columns);
  const uint16_t visible_rows = std::min<uint16_t>(rows, static_cast<uint16_t>(next.rows - first_row));
  int pen = -1;  // attribute the terminal draws with; unknown at first
  bool cursor_hidden = false;
  for (uint16_t row = 0; row < visible_rows; ++row) {
    int next_column = -1;  // where the terminal's cursor stands after the last glyph
    const size_t base = static_cast<size_t>(row + first_row) * next.columns;
    if (!full && std::memcmp(&shown_.cells[base], &next.cells[base], visible_columns * sizeof(uint16_t)) == 0) {
      continue;
    }
    for (uint16_t column = 0; column < visible_columns; ++column) {
      const uint16_t cell = next.cells[base + column];
      if (!full && shown_.cells[base + column] == cell) continue;
      if (!cursor_hidden) {
        // Put in front of everything, so a full draw hides the cursor before it clears the screen.
        out.insert(0, "\x1b[?25l");
        cursor_hidden = true;
      }
      // Neighbouring changed cells need no move: changes at columns 5, 6 and 9 cost moves to 5 and
      // 9. The -1 at each row's start forces a move there, so nothing depends on autowrap.
      if (next_column != column) AppendMove(out, column, row);
      const uint8_t attribute = static_cast<uint8_t>(cell >> 8);
      if (attribute != pen) {
        out += SgrForAttribute(attribute, next.monochrome, next.blink, colours_);
        pen = attribute;
      }
      out += charset_->Glyph(static_cast<uint8_t>(cell & 0xFF));
      next_column = column + 1;
    }
  }
  // Drawing cells hides and moves the cursor, so it must be placed again even when the picture's
  // cursor is the same.
  const bool cursor_changed = full || cursor_hidden || !(shown_.cursor == next.cursor);
  if (cursor_changed) {
    if (next.cursor.visible && next.cursor.column < columns && next.cursor.row >= first_row &&
        next.cursor.row - first_row < rows) {
      if (!cursor_hidden) out += "\x1b[?25l";
      AppendMove(out, next.cursor.column, static_cast<uint16_t>(next.cursor.row - first_row));
      out += next.cursor.style == CursorStyle::Block ? dialect_.BlockCursor() : dialect_.UnderlineCursor();
      out += "\x1b[?25h";
    } else if (!cursor_hidden) {
      out += "\x1b[?25l";
    }
  }
  // When nothing was drawn, the visible cells are already equal. Cells outside the view are copied
  // though never sent; this holds because a different first_row forces a full draw.
  if (full || cursor_hidden) shown_.cells = next.cells;  // reuses the capacity: one copy
  shown_.columns = next.columns;
  shown_.rows = next.rows;
  shown_.monochrome = next.monochrome;
  shown_.blink = next.blink;
  shown_.cursor = next.cursor;
  first_row_ = first_row;
  valid_ = true;
  return out;
}

}  // namespace platform
