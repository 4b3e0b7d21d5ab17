#pragma once
// The stack of pop-up windows over the screen cells: opening a window saves
// the screen under it, draws its frame, title and shadow and makes its
// interior the current text window; closing the innermost window puts back
// the cells and every piece of state that was current before it opened.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dos/heap.h"

namespace shared {

// Off in every tool of the suite; when on, windows open and close with a sweep.
inline bool WindowSound = false;
// Off in every tool of the suite; when on, frames grow from their centre.
inline bool ExplodeWindows = false;
// Pause between two growth steps, in units of 5 ms.
inline uint16_t ExplodeDelay = 1;

enum class Shadow : uint8_t { None = 0, Solid = 1, SeeThrough = 2 };

struct WindowRecord {
  uint8_t cursor_col = 0;  // relative to the screen kit's text window
  uint8_t cursor_row = 0;
  uint8_t left = 0;  // absolute frame left and top
  uint8_t top = 0;
  uint8_t right = 0;  // absolute right and bottom of the saved area
  uint8_t bottom = 0;
  uint8_t origin_col = 0;
  uint8_t origin_row = 0;
  uint8_t attribute = 0;
  uint8_t cursor_start = 0;
  uint8_t cursor_end = 0;
  uint16_t kit_win_min = 0;
  uint16_t kit_win_max = 0;
  bool in_window = false;
  bool mouse_shown = false;
  uint8_t shadow = 0;  // 1 when opened with a shadow
  platform::HeapBlock save_area;
};

inline constexpr int kMaxWindows = 32;
// Entry 0 stands for the whole screen; entries 1..WindowCount are open windows.
inline std::array<WindowRecord, kMaxWindows + 1> WindowStack;
inline int WindowCount = 0;

// Clears the stack and fills entry 0; part of InitWindows.
void InitWindowStack();

void ExplodeFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute, uint8_t style,
                  bool clear);
void OpenWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t frame_attr, uint8_t text_attr,
                uint8_t style, uint8_t shadow, uint8_t title_attr, std::string_view title);
void CloseWindow();

}  // namespace shared
