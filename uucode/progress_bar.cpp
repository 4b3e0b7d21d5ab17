/*
 * Keeps the filled length and the progress at which it next grows, so that Update can dismiss most
 * calls with one comparison.
 */
#include "uucode/progress_bar.h"

namespace uucode {

namespace {
constexpr char kLightShade = static_cast<char>(176);
constexpr char kMediumShade = static_cast<char>(177);
}  // namespace

unsigned ProgressBar::FilledCells(uint64_t size, uint64_t processed) {
  if (size == 0 || processed >= size) return kCells;
  // Multiplied before dividing, or the quotient would be 0 until the end.
  return static_cast<unsigned>(processed * kCells / size);
}

std::string ProgressBar::Start(uint64_t size) {
  size_ = size;
  filled_ = 0;
  // Rounded up: size 1000 gives 20, size 7 gives 1.
  next_cell_at_ = (size + kCells - 1) / kCells;
  return std::string(kCells, kLightShade) + '\r';
}

std::string ProgressBar::Redraw(uint64_t processed) {
  if (filled_ == kCells) return {};
  // With size 1000, progress 500 fills 25 cells and the next threshold is 520.
  filled_ = FilledCells(size_, processed);
  // The smallest p with p * kCells / size_ > filled_.
  next_cell_at_ = filled_ == kCells ? UINT64_MAX : ((filled_ + 1) * size_ + kCells - 1) / kCells;
  return std::string(filled_, kMediumShade) + '\r';
}

std::string ProgressBar::Complete() {
  filled_ = kCells;
  next_cell_at_ = UINT64_MAX;
  return std::string(kCells, kMediumShade);
}

}  // namespace uucode
