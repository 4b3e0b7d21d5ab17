#pragma once
// Splits a text file, read in blocks of any size, into lines. CR LF, LF
// alone and CR alone each end a line, and so does CR CR LF, what a text
// whose line ends were converted twice has; byte 26 ends the text. A line
// longer than kMaxLineLength keeps its first kMaxLineLength characters and
// the rest is skipped, so memory stays bounded whatever the input. No I/O.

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
  // After a CR that ended a line: steps over an LF, or a CR and an LF, of
  // the same line end; a CR that an LF does not follow ends an empty line
  // of its own. False once on_line stops.
  template <typename OnLine>
  bool SettleLineEnd(const char*& pos, const char* end, OnLine& on_line);

  // What follows a CR that ended a line, across blocks.
  enum class AfterCr : uint8_t { None, Cr, CrCr };

  std::string partial_;  // the line in progress across blocks
  bool in_line_ = false;
  AfterCr after_cr_ = AfterCr::None;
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
bool TextLineSplitter::SettleLineEnd(const char*& pos, const char* end, OnLine& on_line) {
  while (after_cr_ != AfterCr::None && pos < end) {
    if (*pos == '\n') {
      ++pos;
      after_cr_ = AfterCr::None;
    } else if (after_cr_ == AfterCr::Cr) {
      if (*pos != '\r') {
        after_cr_ = AfterCr::None;
      } else {
        ++pos;
        after_cr_ = AfterCr::CrCr;
      }
    } else {
      // The CR held after the line end ends an empty line; what follows it
      // is looked at as after any CR.
      after_cr_ = AfterCr::Cr;
      if (!on_line(std::string_view())) {
        ended_ = true;
        return false;
      }
    }
  }
  return true;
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
  if (!SettleLineEnd(pos, end, on_line)) return false;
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
      after_cr_ = AfterCr::Cr;
      if (!SettleLineEnd(pos, end, on_line)) return false;
    }
  }
  return !ended_;
}

template <typename OnLine>
void TextLineSplitter::Finish(OnLine&& on_line) {
  // A CR held after a line end, and then the end: an empty line.
  if (after_cr_ == AfterCr::CrCr) {
    after_cr_ = AfterCr::None;
    if (!on_line(std::string_view())) {
      ended_ = true;
      return;
    }
  }
  if (in_line_) {
    in_line_ = false;
    on_line(std::string_view(partial_));
    partial_.clear();
  }
  ended_ = true;
}

}  // namespace uucode
