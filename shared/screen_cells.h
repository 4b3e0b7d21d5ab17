#pragma once
// Screen cells and frames: cell access to the text screen by column and row
// (1-based, 8-bit; window-relative while `InWindow` is set), colour-coded
// strings, frames in eight styles, adapter and screen-size detection, the
// text cursor. Built on the screen kit (shared/screen_kit.h).

#include <array>
#include <cstdint>
#include <string_view>

namespace shared {

// Screen geometry; valid after SetVideo.
inline uint16_t VideoSegment = 0xB800;
inline uint8_t VideoMode = 3;
inline uint8_t ScreenCols = 80;
inline uint8_t ScreenRows = 25;
inline uint8_t HalfCols = 40;
inline uint8_t AdapterType = 1;
inline uint16_t CodePage = 0;

// Take precedence over the BIOS values in ReadScreenSize when not 0.
inline uint8_t RowsOverride = 0;
inline uint8_t ColsOverride = 0;

// Window-relative coordinates: while set, the origin is added to every cell address.
inline bool InWindow = false;
inline uint8_t WindowOriginX = 0;
inline uint8_t WindowOriginY = 0;

// When off, every cell-writing operation returns at once.
inline bool ScreenOutput = true;

enum class Adapter : uint8_t { Monochrome = 0, Cga = 1, Ega = 2, Mcga = 3, Vga = 4 };

// A frame style: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right,
// 5 horizontal, 6 vertical, 7 mark right of a title, 8 mark left of a title.
using FrameStyle = std::array<uint8_t, 8>;
inline constexpr int kFrameStyles = 8;
inline std::array<FrameStyle, kFrameStyles> FrameChars{};
// Character n (1..8) of a style; styles above 7 read as style 0 (blanks).
uint8_t FrameChar(uint8_t style, int n);

void InitWindows();
void SetVideo(int16_t mode);
void DetectAdapter();
void ReadScreenSize();
void QueryCodePage();
void SelectFrameSet(uint16_t code_page);

void ClearScreen();
uint16_t CellOffset(uint8_t col, uint8_t row);
void WaitRetrace();

uint8_t ReadCharAt(uint8_t col, uint8_t row);
uint8_t ReadAttrAt(uint8_t col, uint8_t row);
void WriteCharAt(uint8_t col, uint8_t row, uint8_t character);
void SetAttrAt(uint8_t col, uint8_t row, uint8_t attribute);
void SetAttrBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute);
void FillRow(uint8_t col, uint8_t row, uint8_t character, uint8_t count);
void FillBox(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t character);
void FillBoxAttr(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute, uint8_t character);
void WriteAt(uint8_t col, uint8_t row, std::string_view text);
void WriteAtAttr(uint8_t col, uint8_t row, uint8_t attribute, std::string_view text);
// "^" and one to three digits set `CurAttr`; everything else is written.
// Example: "^14Ready^7 now" writes Ready in 14, then " now" in 7.
void WriteCodedAt(uint8_t col, uint8_t row, std::string_view text);

void SetCursorShape(uint8_t start_line, uint8_t end_line);
void GetCursorShape(uint8_t& start_line, uint8_t& end_line);
void HideCursor();
void SetCursorPos(uint8_t col, uint8_t row);

void DrawFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute, uint8_t style, bool clear);

}  // namespace shared
