#pragma once
// The five-cell input field of the area-code prompt, as an editor state
// driven by key codes (a character code, or 256 + the BIOS scan code for a
// key without one). Drawing is the caller's: Text(), Cursor() and
// InsertMode() say what the field shows.

#include <cstdint>
#include <string>

namespace costnl {

namespace key {
constexpr uint16_t kBackspace = 8;
constexpr uint16_t kTab = 9;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kCtrlY = 25;
constexpr uint16_t kEsc = 27;
constexpr uint16_t kShiftTab = 256 + 0x0F;
constexpr uint16_t kHome = 256 + 0x47;
constexpr uint16_t kUp = 256 + 0x48;
constexpr uint16_t kLeft = 256 + 0x4B;
constexpr uint16_t kRight = 256 + 0x4D;
constexpr uint16_t kEnd = 256 + 0x4F;
constexpr uint16_t kDown = 256 + 0x50;
constexpr uint16_t kIns = 256 + 0x52;
constexpr uint16_t kDel = 256 + 0x53;
}  // namespace key

enum class FieldExit {
  Editing,  // the key was handled (or ignored); the field stays open
  Enter,    // keep the text
  Esc,      // the text was emptied
  Leave,    // Tab, Shift-Tab, Up or Down: the prompt starts a fresh field
};

class AreaCodeField {
 public:
  static constexpr size_t kWidth = 5;

  FieldExit HandleKey(uint16_t key_code);

  const std::string& Text() const { return text_; }
  size_t Cursor() const { return cursor_; }
  bool InsertMode() const { return insert_; }

 private:
  std::string text_;
  size_t cursor_ = 0;
  bool insert_ = true;
};

}  // namespace costnl
