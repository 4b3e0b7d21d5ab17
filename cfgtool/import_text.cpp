#include "cfgtool/import_text.h"

#include "cfgtool/keyword_table.h"
#include "shared/format.h"

namespace cfgtool {
namespace {

constexpr char kEndOfText = 26;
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

ReadContext User1Context(RecordBytes record) {
  const std::uint16_t offset = User1NodeAddress().offset;
  const auto word = [&](std::size_t i) {
    return static_cast<std::uint16_t>(record[offset + i] | (record[offset + i + 1] << 8));
  };
  return ReadContext{word(0), word(2)};
}

}  // namespace

TextLines::TextLines(std::string_view text) : rest_(text.substr(0, text.find(kEndOfText))) {}

std::optional<std::string_view> TextLines::Next() {
  if (rest_.empty()) return std::nullopt;
  const std::size_t end = rest_.find_first_of("\r\n");
  std::string_view line = rest_.substr(0, end);
  if (end == std::string_view::npos) {
    rest_ = {};
  } else {
    const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (crlf ? 2 : 1));
  }
  return line.substr(0, kMaxLineLength);
}

LineResult ApplyImportLine(std::string_view line, RecordBytes record) {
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
    const auto bytes = record.subspan(slot.offset, slot.field.width);
    ++word_number;
    const std::string value = slot.field.encoding == Encoding::RestOfLineText ? shared::TrimLeft(rest)
                                                                               : shared::WordAt(rest, word_number);
    ReadValue(slot.field, value, bytes, context);
  }
  return {LineOutcome::Applied, keyword};
}

}  // namespace cfgtool
