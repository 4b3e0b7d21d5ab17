/*
 * Turns a number into decimal text, grouped or plain, and passes it through Fit for the field's
 * width.
 */
#include "treetools/wide_numbers.h"

#include "shared/format.h"

namespace treetools {

namespace {

std::string Fit(std::string text, int width) {
  const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
  if (text.size() > w) {
    // The "?" takes one place of the field: 12345 in width 4 gives "?345". Width 0 or less still
    // gives "?".
    std::string cut(1, '?');
    if (w > 0) cut.append(text, text.size() - (w - 1), std::string::npos);
    return cut;
  }
  return shared::PadLeft(text, width);
}

}  // namespace

std::string NumTextW(uint64_t number, int width) { return Fit(std::to_string(number), width); }

std::string NumTextGrouped(uint64_t number, int width) {
  std::string t = std::to_string(number);
  // Before the last 3, 7, 11, ... characters of the text as it grows.
  for (size_t threshold = 3; t.size() > threshold; threshold += 4) {
    // The step of 4 counts the separator just added: 1234567 becomes 1234.567, then 1.234.567.
    t.insert(t.size() - threshold, shared::ThousandsSeparator);
  }
  return Fit(t, width);
}

}  // namespace treetools
