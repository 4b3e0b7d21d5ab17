/*
 * Builds the banner and fits failure messages into 80 characters. A message is cut first, then
 * MessageNamePart measures what is left for the name, so the caller must pass it the text exactly
 * as it will be shown, line number included. Nothing is written here.
 */
#include "uucode/screen_texts.h"

namespace uucode {

namespace {

constexpr std::string_view kTitle = " VANTOREL  UU-ENCODER/DECODER ";
constexpr size_t kMessageWidth = 80;

// Code page 437 drawing characters.
constexpr char kLight = static_cast<char>(176);
constexpr char kMedium = static_cast<char>(177);
constexpr char kVertical = static_cast<char>(179);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);

constexpr size_t kInner = 31;  // the frame's inside width
// A longer title would be cut by the resize in BannerLines without notice.
static_assert(kTitle.size() <= kInner);

std::string Run(size_t count, char c) { return std::string(count, c); }

}  // namespace

std::array<std::string, 6> BannerLines() {
  std::string title(kTitle);
  title.resize(kInner, ' ');
  // Each row must add up to 39 characters; the title row is 2 + 1 + 31 + 1 + 2 + 2.
  return {
      Run(39, kMedium),
      Run(2, kMedium) + kTopLeft + Run(kInner, kHorizontal) + kTopRight + Run(4, kMedium),
      Run(2, kMedium) + kVertical + title + kVertical + Run(2, kLight) + Run(2, kMedium),
      Run(2, kMedium) + kBottomLeft + Run(kInner, kHorizontal) + kBottomRight + Run(2, kLight) + Run(2, kMedium),
      Run(4, kMedium) + Run(33, kLight) + Run(2, kMedium),
      Run(39, kMedium),
  };
}

std::string MessageText(std::string_view message) { return std::string(message.substr(0, kMessageWidth)); }

std::string_view MessageNamePart(std::string_view message, std::string_view name) {
  const size_t room = message.size() < kMessageWidth ? kMessageWidth - message.size() : 0;
  if (name.size() <= room) return name;
  // A cut inside a UTF-8 character moves back to where the character starts.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(name[i]); };
  // The name is longer than the room here, so this index is valid: it is the first byte that would
  // be dropped.
  size_t start = room;
  while (start > 0 && room - start < 3 && (byte(start) & 0xC0) == 0x80) --start;
  // The lead byte tells the character's length; other bytes count as one.
  const size_t length = byte(start) >= 0xF0 ? 4 : byte(start) >= 0xE0 ? 3 : byte(start) >= 0xC2 ? 2 : 1;
  // With room 65, a two-byte character at 64 would end at 66, so the cut moves to 64. If the
  // character found ends within the room, as with bytes that are not UTF-8, the cut stays at 65.
  return name.substr(0, start < room && start + length > room ? start : room);
}

std::string DecodeMessageText(uint64_t line_number, std::string_view message) {
  std::string text;
  // The prefix is added after the message is cut, and takes its length from the room for a name.
  if (line_number > 0) text = "Line " + std::to_string(line_number) + ": ";
  return text + MessageText(message);
}

}  // namespace uucode
