#include "cfgtool/import_text.h"

#include "cfgtool/keyword_table.h"
#include "cfgtool/record_layout.h"
#include "shared/format.h"

namespace cfgtool {
namespace {

constexpr std::size_t kTabWidth = 8;

// The work text: tabs become 8 blanks, cut to the longest line.
std::string ExpandTabs(std::string_view line) {
  std::string work;
  work.reserve(kMaxLineLength);
  for (char c : line) {
    if (c == '\t') {
      work.append(kTabWidth, ' ');
    } else {
      work += c;
    }
    if (work.size() >= kMaxLineLength) break;
  }
  if (work.size() > kMaxLineLength) work.resize(kMaxLineLength);
  return work;
}

ReadContext User1Context(const ConfigRecord& record) {
  const std::uint16_t offset = User1NodeAddress().offset;
  const auto word = [&](std::size_t i) {
    return static_cast<std::uint16_t>(record.At(offset + i) | (record.At(offset + i + 1) << 8));
  };
  return ReadContext{word(0), word(2)};
}

}  // namespace

LineResult ApplyImportLine(std::string_view line, ConfigRecord& record) {
  if (shared::WordAt(line, 1).empty() || line.front() == '%' || line.front() == ';') {
    return {LineOutcome::Skipped, 0};
  }
  // Tabs are expanded before the keyword is taken, so that a tab right
  // after the keyword separates it from the value like a blank does.
  const std::string work = ExpandTabs(line);
  const int keyword = KeywordNumber(shared::UpCaseStr(shared::WordAt(work, 1)));
  if (keyword == 0) return {LineOutcome::NotAKeyword, 0};
  if (KeywordHasNoField(keyword)) return {LineOutcome::KeywordNoField, keyword};

  // Value k is word k of the rest; a missing word reads as the empty word.
  const std::string rest = shared::DeleteWordAt(work, 1);
  const ReadContext context = User1Context(record);
  int word_number = 0;
  for (const ValueSlot& slot : LayoutOfKeyword(keyword).values) {
    const auto bytes = FieldBytes(record.bytes).subspan(slot.offset, slot.field.width);
    ++word_number;
    const std::string value = slot.field.encoding == Encoding::RestOfLineText ? shared::TrimLeft(rest)
                                                                               : shared::WordAt(rest, word_number);
    ReadValue(slot.field, value, bytes, context);
  }
  return {LineOutcome::Applied, keyword};
}

}  // namespace cfgtool
