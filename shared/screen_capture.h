#pragma once
// Alt-K screen capture: the user moves and sizes a highlighted block over the
// screen and copies its text into `CaptureBuffer`, a stack of 16 lines,
// newest first.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

inline constexpr int kCaptureLines = 16;
inline constexpr int kCaptureLineLength = 132;

// Index 0 is line 1, the newest.
inline std::array<std::string, kCaptureLines> CaptureBuffer{};

// The block, in absolute screen positions; kept from one capture to the next.
struct CaptureBlockState {
  uint8_t x = 1;
  uint8_t y = 1;
  uint8_t height = 1;
  uint8_t width = 20;
  uint8_t highlight = 0x71;
};
inline CaptureBlockState Capture{};
// Off only while a capture runs, so that Alt-K inside it does nothing.
inline bool CaptureEnabled = true;

// Start-up values of the block and an empty buffer.
void InitCapture();
void PushCaptureLine(std::string_view text);
void CaptureBlock();

}  // namespace shared
