/*
 * Checks the area-code field by feeding it key codes and comparing the text, the cursor and the
 * exit state afterwards. Type runs one key sequence on a fresh field, and the table test compares
 * its result for each case. The insert mode is not part of that result, so a second test drives a
 * field directly.
 */
#include "costnl/area_code_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace costnl {
namespace {

// The field's state after the last key it handled, copied out because the field itself ends with
// Type.
struct Outcome {
  std::string text;
  size_t cursor;
  FieldExit exit;
};

// Feeds keys until the field ends (or the keys run out).
Outcome Type(std::vector<uint16_t> keys) {
  AreaCodeField field;
  FieldExit exit = FieldExit::Editing;
  for (uint16_t k : keys) {
    exit = field.HandleKey(k);
    // Keys behind the one that ends the field are never fed, so the result shows the field as that
    // key left it.
    if (exit != FieldExit::Editing) break;
  }
  return {field.Text(), field.Cursor(), exit};
}

TEST(AreaCodeField, EditingKeys) {
  using namespace key;
  // The cursor counts cells from the start of the text: '1', '3', Left puts it at 1, and inserting
  // '2' there gives "123" with the cursor at 2. Of the keys that end the field, Esc empties the
  // text while Enter and the leaving keys keep it. A full field refuses a digit in overwrite mode
  // too, even with the cursor at 0.
  const struct {
    const char* name;
    std::vector<uint16_t> keys;
    const char* text;
    size_t cursor;
    FieldExit exit;
  } cases[] = {
      {"digits then Enter", {'0', '2', '0', kEnter}, "020", 3, FieldExit::Enter},
      {"non-digits ignored", {'a', '0', ' ', '-', 'x', kEnter}, "0", 1, FieldExit::Enter},
      {"sixth digit not taken", {'1', '2', '3', '4', '5', '6'}, "12345", 5, FieldExit::Editing},
      {"insert in the middle", {'1', '3', kLeft, '2'}, "123", 2, FieldExit::Editing},
      {"overwrite replaces", {'1', '2', '3', kHome, kIns, '9'}, "923", 1, FieldExit::Editing},
      {"overwrite appends at the end", {'1', kIns, '2'}, "12", 2, FieldExit::Editing},
      {"overwrite on a full field takes nothing", {'1', '2', '3', '4', '5', kHome, kIns, '9'}, "12345", 0, FieldExit::Editing},
      {"backspace", {'1', '2', '3', kLeft, kBackspace}, "13", 1, FieldExit::Editing},
      {"backspace at the start", {'1', kHome, kBackspace}, "1", 0, FieldExit::Editing},
      {"del under the cursor", {'1', '2', '3', kHome, kDel}, "23", 0, FieldExit::Editing},
      {"del at the end", {'1', kDel}, "1", 1, FieldExit::Editing},
      {"right stops at the end", {'1', '2', kHome, kRight, kRight, kRight}, "12", 2, FieldExit::Editing},
      {"left stops at the start", {'1', kLeft, kLeft}, "1", 0, FieldExit::Editing},
      {"end", {'1', '2', kHome, kEnd, '3'}, "123", 3, FieldExit::Editing},
      {"ctrl-y clears", {'1', '2', kCtrlY, '7'}, "7", 1, FieldExit::Editing},
      {"esc empties", {'0', '2', '0', kEsc}, "", 0, FieldExit::Esc},
      {"tab leaves", {'0', '2', kTab}, "02", 2, FieldExit::Leave},
      {"shift-tab leaves", {kShiftTab}, "", 0, FieldExit::Leave},
      {"up leaves", {'5', kUp}, "5", 1, FieldExit::Leave},
      {"down leaves", {kDown}, "", 0, FieldExit::Leave},
      {"function key ignored", {'1', 256 + 0x3B, kEnter}, "1", 1, FieldExit::Enter},
  };
  for (const auto& c : cases) {
    const Outcome o = Type(c.keys);
    EXPECT_EQ(o.text, c.text) << c.name;
    EXPECT_EQ(o.cursor, c.cursor) << c.name;
    EXPECT_EQ(o.exit, c.exit) << c.name;
  }
}

// A new field starts in insert mode, and each Ins flips it.
TEST(AreaCodeField, InsTogglesTheMode) {
  AreaCodeField field;
  EXPECT_TRUE(field.InsertMode());
  field.HandleKey(key::kIns);
  EXPECT_FALSE(field.InsertMode());
  field.HandleKey(key::kIns);
  EXPECT_TRUE(field.InsertMode());
}

}  // namespace
}  // namespace costnl
