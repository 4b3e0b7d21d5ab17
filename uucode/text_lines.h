#pragma once
// Splits a text file, read in blocks of any size, into lines. CR LF, LF
// alone and CR alone each end a line; byte 26 ends the text. A line longer
// than kMaxLineLength keeps its first kMaxLineLength characters and the rest
// is skipped, so memory stays bounded whatever the input. No I/O.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace uucode {

class TextLineSplitter {
 public:
  // Long enough for any path that Linux takes, so that no file name in a
  // begin line is cut.
  static constexpr size_t kMaxLineLength = 4096;

  // Calls on_line(std::string_view) for each line that the block completes;
  // on_line returns false to stop. Returns false once stopped or ended.
  template <typename OnLine>
  bool Push(std::span<const uint8_t> block, OnLine&& on_line);

  // The end of the file: a last line without line end is passed on.
  template <typename OnLine>
  void Finish(OnLine&& on_line);

 private:
  void AppendPartial(const char* begin, const char* end);

  std::string partial_;  // the line in progress across blocks
  bool in_line_ = false;
  bool pending_cr_ = false;  // the last block ended in CR: skip an LF that follows
  bool ended_ = false;
};

// The first CR or LF in [pos, end), or end.
inline const char* FindLineBreak(const char* pos, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; end - pos >= 16; pos += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pos));
    const int breaks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)));
    if (breaks != 0) return pos + __builtin_ctz(static_cast<unsigned>(breaks));
  }
#endif
  for (; pos < end; ++pos) {
    if (*pos == '\n' || *pos == '\r') return pos;
  }
  return end;
}

inline void TextLineSplitter::AppendPartial(const char* begin, const char* end) {
  const size_t room = kMaxLineLength - partial_.size();
  const size_t count = static_cast<size_t>(end - begin);
  partial_.append(begin, count < room ? count : room);
}

template <typename OnLine>
bool TextLineSplitter::Push(std::span<const uint8_t> block, OnLine&& on_line) {
  if (ended_) return false;
  if (block.empty()) return true;
  const char* pos = reinterpret_cast<const char*>(block.data());
  const char* end = pos + block.size();
  if (const void* eof = std::memchr(pos, 26, block.size())) {
    end = static_cast<const char*>(eof);
    ended_ = true;
  }
  if (pending_cr_ && pos < end) {
    if (*pos == '\n') ++pos;
    pending_cr_ = false;
  }
  while (pos < end) {
    const char* eol = FindLineBreak(pos, end);
    if (eol == end) {
      AppendPartial(pos, end);
      in_line_ = true;
      break;
    }
    bool go_on;
    if (in_line_) {
      AppendPartial(pos, eol);
      go_on = on_line(std::string_view(partial_));
      partial_.clear();
      in_line_ = false;
    } else {
      const size_t length = static_cast<size_t>(eol - pos);
      go_on = on_line(std::string_view(pos, length < kMaxLineLength ? length : kMaxLineLength));
    }
    if (!go_on) {
      ended_ = true;
      return false;
    }
    pos = eol + 1;
    if (*eol == '\r') {
      if (pos == end) {
        pending_cr_ = true;
      } else if (*pos == '\n') {
        ++pos;
      }
    }
  }
  return !ended_;
}

template <typename OnLine>
void TextLineSplitter::Finish(OnLine&& on_line) {
  if (in_line_) {
    in_line_ = false;
    on_line(std::string_view(partial_));
    partial_.clear();
  }
  ended_ = true;
}

}  // namespace uucode
