#pragma once
// The 50-cell progress bar, redrawn in place with a carriage return: 50
// light shades (176) at the start, the done part in medium shades (177).
// It is redrawn only when the filled length changes, so a large file sent
// to a pipe gives at most 50 redraws, and the screen looks the same.
// Yields code page 437 text; the caller writes it. No I/O.

#include <cstdint>
#include <string>

namespace uucode {

class ProgressBar {
 public:
  static constexpr unsigned kCells = 50;

  // Cells filled when `processed` of `size` bytes are done (an empty file
  // counts as done; a text whose lines add up to more than its size, as
  // LF-only lines do, stays at full).
  static unsigned FilledCells(uint64_t size, uint64_t processed);

  // The empty bar for work of `size` bytes.
  std::string Start(uint64_t size);
  // The redraw for the new progress; empty when the filled length stays.
  std::string Update(uint64_t processed) {
    // Most calls (one per decoded line) end here.
    if (processed < next_cell_at_) return {};
    return Redraw(processed);
  }
  // The smallest progress that fills one more cell.
  uint64_t NextCellAt() const { return next_cell_at_; }
  // The full bar; the caller ends the line.
  std::string Complete();

 private:
  std::string Redraw(uint64_t processed);

  uint64_t size_ = 0;
  unsigned filled_ = 0;
  uint64_t next_cell_at_ = 0;
};

}  // namespace uucode
