/*
 * Turns the section tables into a lookup by keyword number. The walk expands each exchanged row
 * into single fields, the builder files them under their keywords and sorts them by value number,
 * and LayoutOfKeyword keeps the result from its first call on.
 */
#include "cfgtool/record_layout.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace cfgtool {

std::span<const LayoutSection> LayoutSections() {
  static const std::array<LayoutSection, 3> sections = {{
      {"screen and toggles", 0, 1856, LayoutScreenAndToggles()},
      {"modem to host mode", 1857, 9034, LayoutModemToHost()},
      {"autologin to fax", 9035, 16776, LayoutLoginToFax()},
  }};
  return sections;
}

namespace {

// Walks every row and hands each field to `visit` with its keyword, its
// value number on that keyword's line and its absolute offset.
template <typename Visit>
void ForEachExchangedField(Visit&& visit) {
  for (const LayoutSection& section : LayoutSections()) {
    for (const LayoutRow& row : section.rows) {
      if (!row.Exchanged()) continue;
      const auto fields = row.Fields();
      for (int i = 0; i < row.count; ++i) {
        const int keyword = row.repeat == Repeat::Indexed ? row.keyword + i : row.keyword;
        // The last UArtSettings element has i = 7, so 7 * 3 = 21 values precede it and its fields
        // become values 22 to 24.
        const int values_before = row.repeat == Repeat::Values ? i * static_cast<int>(fields.size()) : 0;
        for (std::size_t j = 0; j < fields.size(); ++j) {
          const auto offset = static_cast<std::uint16_t>(row.offset + i * row.stride + fields[j].offset);
          const auto value = static_cast<std::uint16_t>(row.first_value + values_before + static_cast<int>(j));
          visit(keyword, ValueSlot{value, offset, fields[j]}, row);
        }
      }
    }
  }
}

std::array<KeywordLayout, kKeywordCount + 1> BuildKeywordLayouts() {
  // The extra entry lets keyword numbers index directly; entry 0 stays empty.
  std::array<KeywordLayout, kKeywordCount + 1> layouts;
  ForEachExchangedField([&](int keyword, const ValueSlot& slot, const LayoutRow& row) {
    layouts[keyword].values.push_back(slot);
    // One such row settles the whole line; a later Plain row does not undo it.
    if (row.line_end == LineEnd::TrailingBlank) layouts[keyword].line_end = LineEnd::TrailingBlank;
  });
  // Several rows can feed one line, so the walk's order need not be the value order.
  for (auto& layout : layouts) {
    std::stable_sort(layout.values.begin(), layout.values.end(),
                     [](const ValueSlot& a, const ValueSlot& b) { return a.value < b.value; });
  }
  return layouts;
}

}  // namespace

const KeywordLayout& LayoutOfKeyword(int number) {
  static const auto layouts = BuildKeywordLayouts();
  assert(number >= 1 && number <= kKeywordCount);
  return layouts[static_cast<std::size_t>(number)];
}

const ValueSlot& User1NodeAddress() {
  // Searches once and keeps a copy; the first node address in line order wins.
  static const ValueSlot slot = [] {
    for (const ValueSlot& value : LayoutOfKeyword(K("User__1")).values) {
      if (value.field.encoding == Encoding::NodeAddress) return value;
    }
    assert(false && "User__1 has a node address");
    return ValueSlot{};
  }();
  return slot;
}

}  // namespace cfgtool
