#include "costnl/dialogue.h"

#include "costnl/area_code_field.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/terminal/console.h"
#include "platform/terminal/console_control.h"
#include "platform/terminal/type_ahead.h"

namespace costnl {

namespace {

constexpr std::string_view kBullet = "\xFE";
constexpr std::string_view kAreaCodeQuestion = "Geef uw netnummer op AUB: ";
constexpr char kFieldFill = '\xB1';  // code page 437 character 177
constexpr uint8_t kMonochromeMode = 7;

// Cursor scan lines: underline for insert mode, block for overwrite.
struct CursorShape {
  uint8_t start, end;
};
//                                         colour     monochrome
constexpr CursorShape kInsertCursor[2] = {{6, 7}, {10, 11}};
constexpr CursorShape kOverwriteCursor[2] = {{0, 8}, {2, 11}};

void ShowCursorFor(bool insert_mode) {
  const bool mono = platform::TheMachine().Memory().Read8(platform::bda::kSegment, platform::bda::kVideoMode) ==
                    kMonochromeMode;
  const CursorShape shape = (insert_mode ? kInsertCursor : kOverwriteCursor)[mono ? 1 : 0];
  platform::ConsoleSetCursorShape(shape.start, shape.end);
}

void SwitchInsertStateOn() {
  auto& memory = platform::TheMachine().Memory();
  const uint8_t flags = memory.Read8(platform::bda::kSegment, platform::bda::kKeyboardFlags);
  memory.Write8(platform::bda::kSegment, platform::bda::kKeyboardFlags, flags | platform::bda::keyflags::kInsert);
}

// The system's key code of a BIOS key: its character, or 256 + the scan
// code for a key without one (E0h marks the grey keys of the enhanced keyboard).
uint16_t KeyCode(uint16_t bios_key) {
  const auto character = static_cast<uint8_t>(bios_key & 0xFF);
  if (character != 0 && character != 0xE0) return character;
  return static_cast<uint16_t>(256 + (bios_key >> 8));
}

// Redraws the field's cells, the cursor standing cursor_from cells into the
// field before and cursor_to cells after.
void DrawCells(std::string_view cells, size_t cursor_from, size_t cursor_to) {
  if (!platform::ConsoleControlsScreen()) return;
  platform::ConsoleCursorLeft(static_cast<int>(cursor_from));
  platform::ConsoleSetAttr(attr::kField);
  platform::ConsoleWrite(cells);
  platform::ConsoleCursorLeft(static_cast<int>(cells.size() - cursor_to));
  platform::ConsoleFlush();
}

// The open field: its text, the fill character behind it.
void DrawOpenField(const AreaCodeField& field, size_t cursor_from) {
  std::string cells = field.Text();
  cells.resize(AreaCodeField::kWidth, kFieldFill);
  DrawCells(cells, cursor_from, field.Cursor());
}

// After Ctrl-Z and fg the shell's lines stand where the question was: the
// question and the field are written again on the line the cursor is on.
void AskAgain(const AreaCodeField& field) {
  if (!platform::ConsoleControlsScreen()) return;
  platform::ConsoleWrite("\r");
  platform::ConsoleClearToEndOfLine();
  platform::ConsoleSetAttr(attr::kNormal);
  Bulleted(kAreaCodeQuestion);
  DrawOpenField(field, 0);
}

// One field from open to end; what ended it.
FieldExit EditField(std::string& text) {
  AreaCodeField field;
  ShowCursorFor(field.InsertMode());
  DrawOpenField(field, 0);
  for (;;) {
    // At the end of piped input every wait gets Esc, which ends the field.
    const uint16_t key_code = KeyCode(platform::WaitKeyStroke([&field] { AskAgain(field); }).bios_key);
    const size_t cursor_before = field.Cursor();
    const bool insert_before = field.InsertMode();
    const FieldExit exit = field.HandleKey(key_code);
    if (exit == FieldExit::Leave) {
      // A fresh field opens in the same cells.
      DrawOpenField(AreaCodeField{}, cursor_before);
      return exit;
    }
    if (exit != FieldExit::Editing) {
      // What stays on the line is the text alone, the cursor behind it; on a
      // pipe (or a terminal that cannot move the cursor) the text is all
      // that was shown.
      DrawCells(field.Text(), cursor_before, field.Text().size());
      if (!platform::ConsoleControlsScreen()) platform::ConsoleWrite(field.Text());
      text = field.Text();
      return exit;
    }
    if (field.InsertMode() != insert_before) ShowCursorFor(field.InsertMode());
    DrawOpenField(field, cursor_before);
  }
}

}  // namespace

void Write(std::string_view text) { platform::ConsoleWrite(text); }

void WriteLine(std::string_view text) { platform::ConsoleWriteLine(text); }

void Bulleted(std::string_view text) {
  std::string line(kBullet);
  line += ' ';
  line += text;
  Write(line);
}

void BulletedLine(std::string_view text) {
  Bulleted(text);
  WriteLine();
}

void WriteInAttr(uint8_t attribute, std::string_view text) {
  platform::ConsoleSetAttr(attribute);
  Write(text);
  platform::ConsoleSetAttr(attr::kNormal);
}

void ShowBanner() {
  platform::ConsoleSetAttr(attr::kNormal);
  platform::ConsoleClearScreen();
  // From the second row and the third column.
  WriteLine();
  Write("  ");
  struct Piece {
    uint8_t attribute;
    std::string_view text;
  };
  // attribute               text
  constexpr Piece kBannerPieces[] = {
      {attr::kBannerBullet, "\xFE "},
      {attr::kBannerText, "VanCostNL v2.00"},
      {attr::kBannerBullet, " \xFE"},
      {attr::kBannerText, " Vantorel 1.xx Costfile maker voor Nederland!"},
      {attr::kBannerBullet, " \xFE"},
  };
  for (const Piece& piece : kBannerPieces) {
    platform::ConsoleSetAttr(piece.attribute);
    Write(piece.text);
  }
  WriteLine();
  platform::ConsoleSetAttr(attr::kNormal);
  WriteLine(" " + std::string(69, '\xC4'));
  WriteLine(std::string(13, ' ') + "Herschreven voor Linux door het Vantorel-project");
  WriteLine();
  Bulleted(kAreaCodeQuestion);
}

std::string ReadAreaCode() {
  SwitchInsertStateOn();
  std::string text;
  while (EditField(text) == FieldExit::Leave) {
  }
  platform::ConsoleClearToEndOfLine();
  platform::ConsoleSetAttr(attr::kNormal);
  WriteLine();
  return text;
}

bool AskYes() {
  for (;;) {
    switch (KeyCode(platform::WaitKeyStroke().bios_key)) {
      case 'j':
      case 'J':
        return true;
      case 'n':
      case 'N':
        return false;
      default:
        // Piped input that ends before an answer keeps the file.
        if (platform::KeyInputEnded()) return false;
        break;
    }
  }
}

}  // namespace costnl
