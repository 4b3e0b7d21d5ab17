/*
 * Applies one key code at a time to the text, the cursor and the insert flag, and tells the caller
 * whether the field stays open. Editing and closing keys return from inside the switch; what falls
 * through is tried as a digit. The cursor stays between 0 and the text length, which keeps the
 * erase and insert positions valid.
 */
#include "costnl/area_code_field.h"

namespace costnl {

FieldExit AreaCodeField::HandleKey(uint16_t key_code) {
  switch (key_code) {
    case key::kEnter:
      return FieldExit::Enter;
    case key::kEsc:
      text_.clear();
      cursor_ = 0;
      return FieldExit::Esc;
    case key::kTab:
    case key::kShiftTab:
    case key::kUp:
    case key::kDown:
      return FieldExit::Leave;
    case key::kBackspace:
      // The cursor steps back first: "123" with cursor 2 loses index 1 and becomes "13" with
      // cursor 1.
      if (cursor_ > 0) text_.erase(--cursor_, 1);
      return FieldExit::Editing;
    case key::kDel:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      return FieldExit::Editing;
    case key::kLeft:
      if (cursor_ > 0) --cursor_;
      return FieldExit::Editing;
    case key::kRight:
      if (cursor_ < text_.size()) ++cursor_;
      return FieldExit::Editing;
    case key::kHome:
      cursor_ = 0;
      return FieldExit::Editing;
    case key::kEnd:
      cursor_ = text_.size();
      return FieldExit::Editing;
    case key::kIns:
      insert_ = !insert_;
      return FieldExit::Editing;
    case key::kCtrlY:
      text_.clear();
      cursor_ = 0;
      return FieldExit::Editing;
    default:
      break;
  }
  // A digit is taken only while the text is shorter than the field, in
  // overwrite mode too: a full field takes no digit.
  if (key_code < '0' || key_code > '9' || text_.size() >= kWidth) return FieldExit::Editing;
  const char digit = static_cast<char>(key_code);
  // At the end of the text there is no digit to replace, so overwrite mode appends too.
  if (insert_ || cursor_ == text_.size()) {
    text_.insert(cursor_, 1, digit);
  } else {
    text_[cursor_] = digit;
  }
  ++cursor_;
  return FieldExit::Editing;
}

}  // namespace costnl
