/*
 * Moves a highlight bar over lines already on the screen by changing attributes alone, and returns
 * the key that ended the choice. MenuSelect loops on the shared LastKey: each pass paints the bar
 * if it moved, waits for a key or the poll hook, then changes the line or sets an ending code. Bar
 * remembers the attributes of one painted line only, so the old line must be restored before the
 * next is painted. InitMenu has to run at start-up, since LineEnabled is all false until it is
 * filled.
 */
#include "shared/menu.h"

#include <algorithm>

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/mouse_kit.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"
#include "shared/window_stack.h"

namespace shared {

namespace {

constexpr uint8_t kMenuTimer = 6;
constexpr uint8_t kHelpLineAttr = 0x07;
constexpr uint16_t kLineFeed = 10;

bool Enabled(int line) { return LineEnabled[static_cast<std::size_t>(line - 1)]; }

void ResetLineSettings() {
  LineEnabled.fill(true);
  LineHotKey.fill(0xFF);
  ExitKeys.fill(0);
  ExitKeysOn = false;
  HelpLineWidth = 80;
  HelpLineCol = 1;
  HelpLineRow = 0;
  HotKeysReachDisabled = true;
}

// The bar: the row it is painted on and the attributes it covers.
class Bar {
 public:
  Bar(uint8_t top, uint8_t attr, uint8_t first_col, uint8_t last_col)
      : top_(top), attr_(attr), first_col_(first_col), last_col_(last_col) {}

  // Paints line `line` and returns its text start: the first column that is
  // not blank, at most the last column.
  uint8_t Paint(int line) {
    row_ = Row(line);
    for (int col = first_col_; col <= last_col_; ++col) {
      const auto c = static_cast<uint8_t>(col);
      // Read before SetAttrAt overwrites it; a second Paint of the same line without Restore would
      // save the bar's own colour.
      saved_[static_cast<std::size_t>(col - first_col_)] = ReadAttrAt(c, row_);
      SetAttrAt(c, row_, attr_);
    }
    uint8_t start = first_col_;
    while (start < last_col_ && ReadCharAt(start, row_) == ' ') ++start;
    return start;
  }
  // Puts back the attributes that the bar covers on line `line`.
  void Restore(int line) const {
    const uint8_t row = Row(line);
    for (int col = first_col_; col <= last_col_; ++col) {
      SetAttrAt(static_cast<uint8_t>(col), row, saved_[static_cast<std::size_t>(col - first_col_)]);
    }
  }
  void RestorePainted() const {
    if (row_ != 0) Restore(row_ - top_ + 1);
  }
  uint8_t Row(int line) const { return static_cast<uint8_t>(top_ + line - 1); }
  std::string Text(int line) const {
    std::string text;
    for (int col = first_col_; col <= last_col_; ++col) {
      text.push_back(static_cast<char>(ReadCharAt(static_cast<uint8_t>(col), Row(line))));
    }
    return text;
  }

 private:
  uint8_t top_, attr_, first_col_, last_col_;
  uint8_t row_ = 0;
  std::array<uint8_t, kMenuBarMaxCols> saved_{};
};

void WriteHelpLine(int line) {
  const bool was_in_window = InWindow;
  // The help line is placed on the whole screen, so window-relative output is switched off for
  // this write. CurAttr stays changed until MenuSelect restores it on return.
  InWindow = false;
  CurAttr = kHelpLineAttr;
  WriteCodedAt(HelpLineCol, HelpLineRow, PadRight(LineHelp[static_cast<std::size_t>(line - 1)], HelpLineWidth));
  InWindow = was_in_window;
}

void SkipDisabledDown(int& cur, int count) {
  while (!Enabled(cur) && cur < count) ++cur;
}
void SkipDisabledUp(int& cur) {
  while (!Enabled(cur) && cur > 1) --cur;
}

void FillHelpTopic(const Bar& bar, int line) {
  std::string text = bar.Text(line).substr(0, kHelpTopicMax);
  HelpTopic = UpCaseStr(TrimRight(TrimLeft(text))) + "^";
  if (HelpTopic.size() > kHelpTopicMax) HelpTopic.resize(kHelpTopicMax);
}

// The first line whose hot key the key's character matches, or 0.
int HotKeyLine(uint16_t key_code, int count) {
  // Codes from 256 on have no character. Without this test the Up key, 328, would be cut to 72 and
  // act as hot key H.
  if (key_code >= 256) return 0;
  const auto wanted = static_cast<uint8_t>(UpCaseChar(static_cast<char>(key_code & 0xFF)));
  for (int line = 1; line <= count; ++line) {
    const uint8_t hot = LineHotKey[static_cast<std::size_t>(line - 1)];
    if (hot != 0 && hot == wanted && (HotKeysReachDisabled || Enabled(line))) return line;
  }
  return 0;
}

bool EndsMenu(uint16_t key_code) {
  return key_code == key::kEnter || key_code == key::kEsc || key_code == key::kAltX || key_code == kMenuExitKeyMark ||
         key_code == kMenuPolledEnd;
}

}  // namespace

bool DefaultMenuPollHook(uint8_t&, uint8_t&) { return false; }
void DefaultMenuHelpHook() {}

void InitMenu() {
  ResetLineSettings();
  for (std::string& help : LineHelp) help.clear();
  MenuPollHook = DefaultMenuPollHook;
  MenuHelpHook = DefaultMenuHelpHook;
  HelpTopic.clear();
}

uint16_t MenuSelect(uint8_t top, uint8_t count, uint8_t& item, uint8_t bar_attr, uint8_t first_col,
                    uint8_t last_col, uint8_t kind) {
  // The poll hook gets these by reference, so what it writes here decides where the cursor goes on
  // return.
  uint8_t cursor_col = KitWhereX(), cursor_row = KitWhereY();
  const uint8_t saved_attr = CurAttr;
  LastKey = 0;
  MouseHide();
  HideCursor();

  // The settings hold 25 lines; a larger count would reach past them.
  const int n = std::clamp<int>(count, 1, kMenuLines);
  if (HelpLineRow == 0) HelpLineRow = ScreenRows;
  if (item > n) item = static_cast<uint8_t>(n);
  if (item == 0) item = 1;
  if (kind != kMenuWithHelpLine && kind != kMenuKeepSettings) {
    for (std::string& help : LineHelp) help.clear();
  }
  if (last_col == 0) {
    const WindowRecord& w = WindowStack[static_cast<std::size_t>(WindowCount)];
    // The interior lies between the frame columns: left 10 and right 31 give 20, or 19 when the
    // window has a shadow.
    last_col = static_cast<uint8_t>(w.right - w.left - 1 - (w.shadow != 0 ? 1 : 0));
  }
  last_col = static_cast<uint8_t>(std::min<int>(last_col, first_col + kMenuBarMaxCols - 1));

  Bar bar(top, bar_attr, first_col, last_col);
  int cur = item, prev = 0;
  uint8_t text_start = 0;
  uint16_t upcased = 0;

  while (!EndsMenu(LastKey)) {
    StampTimer(kMenuTimer);
    BeforeKeyHook();
    if (!Enabled(cur)) {
      while (!Enabled(cur) && cur < n) ++cur;
      SkipDisabledUp(cur);
    }
    if (cur != prev) text_start = bar.Paint(cur);
    if (kind == kMenuWithHelpLine && LastKey != kLineFeed) WriteHelpLine(cur);
    if (LastKey == kLineFeed) LastKey = 0;
    if (text_start != 0) KitGotoXY(text_start, bar.Row(cur));

    bool key_waiting = KitKeyPressed();
    while (!key_waiting) {
      if (MenuPollHook(cursor_col, cursor_row)) break;
      IdleHook();
      ReleaseTimeSlice();
      // Sleeping is possible only when both hooks are the defaults, as any other hook has to be
      // called over and over during the wait.
      if (MenuPollHook == DefaultMenuPollHook && IdleHook == NoIdleHook) SleepUntilKey();
      key_waiting = KitKeyPressed();
    }
    if (key_waiting) LastKey = ReadKeyCode();

    prev = cur;
    // Kept apart from LastKey, which the mark may replace, so that the matching exit key can still
    // be returned. Letters in ExitKeys must be upper case: an entry 'q' never matches.
    upcased = UpcaseKey(LastKey);
    if (ExitKeysOn && std::find(ExitKeys.begin(), ExitKeys.end(), upcased) != ExitKeys.end()) {
      LastKey = kMenuExitKeyMark;
    }

    switch (LastKey) {
      case key::kEsc:
      case key::kAltX:
      case kMenuExitKeyMark:
      case kMenuPolledEnd:
        break;
      case kLineFeed:
        // With 0 the next pass leaves the cursor where it is, and so do later ones until the bar
        // is painted again.
        text_start = 0;
        break;
      case key::kF1:
        FillHelpTopic(bar, cur);
        MenuHelpHook();
        HelpTopic.clear();
        break;
      case key::kUp:
      case key::kShiftTab:
        cur = cur <= 1 ? n : cur - 1;
        SkipDisabledUp(cur);
        if (cur == 1 && !Enabled(1)) {
          cur = n;
          SkipDisabledUp(cur);
        }
        break;
      case key::kDown:
      case key::kTab:
        cur = cur >= n ? 1 : cur + 1;
        SkipDisabledDown(cur, n);
        if (cur == n && !Enabled(n)) {
          cur = 1;
          SkipDisabledDown(cur, n);
        }
        break;
      case key::kHome:
      case key::kPgUp:
        cur = 1;
        SkipDisabledDown(cur, n);
        break;
      case key::kEnd:
      case key::kPgDn:
        cur = n;
        SkipDisabledUp(cur);
        break;
      default:
        if (const int line = HotKeyLine(LastKey, n); line != 0) {
          // The loop ends after this key, so help and bar for the new line are drawn here and not
          // by the next pass.
          if (kind == kMenuWithHelpLine && line != cur) WriteHelpLine(line);
          cur = line;
          if (cur != prev) {
            bar.Restore(prev);
            text_start = bar.Paint(cur);
          }
          prev = cur;
          LastKey = key::kEnter;
        }
    }
    if (cur != prev && LastKey != kMenuExitKeyMark && LastKey != kMenuPolledEnd) bar.Restore(prev);
  }

  bar.RestorePainted();
  item = static_cast<uint8_t>(cur);
  uint16_t result = LastKey;
  if (LastKey == key::kAltX) result = key::kEsc;
  if (LastKey == kMenuExitKeyMark) result = upcased;
  if (kind != kMenuKeepSettings) ResetLineSettings();
  MenuHelpHook = DefaultMenuHelpHook;
  KitGotoXY(cursor_col, cursor_row);
  LastKey = 0;
  CurAttr = saved_attr;
  MouseHide();
  return result;
}

}  // namespace shared
