#include "uucode/progress_bar.h"

namespace uucode {

namespace {
constexpr char kLightShade = static_cast<char>(176);
constexpr char kMediumShade = static_cast<char>(177);
}  // namespace

unsigned ProgressBar::FilledCells(uint64_t size, uint64_t processed) {
  if (size == 0 || processed >= size) return kCells;
  return static_cast<unsigned>(processed * kCells / size);
}

std::string ProgressBar::Start() {
  filled_ = 0;
  return std::string(kCells, kLightShade) + '\r';
}

std::string ProgressBar::Update(uint64_t size, uint64_t processed) {
  const unsigned cells = FilledCells(size, processed);
  if (cells == filled_) return {};
  filled_ = cells;
  return std::string(cells, kMediumShade) + '\r';
}

std::string ProgressBar::Complete() {
  filled_ = kCells;
  return std::string(kCells, kMediumShade);
}

}  // namespace uucode
