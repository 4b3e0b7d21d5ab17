#include "cfgtool/import_text.h"

#include <optional>
#include <vector>

#include "cfgtool/keyword_table.h"
#include "cfgtool/record_layout.h"
#include "shared/format.h"

namespace cfgtool {
namespace {

constexpr std::size_t kTabWidth = 8;
constexpr std::size_t kMaxWordLength = 80;  // a value word, as WordAt cuts it

std::string ExpandTabs(std::string_view line) {
  std::string expanded;
  expanded.reserve(line.size() + 4 * kTabWidth);
  for (char c : line) {
    if (c == '\t') {
      expanded.append(kTabWidth, ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

// The work text: the line with its tabs as 8 blanks each, in code page 437,
// cut to the longest line. A UTF-8 line is decoded after its tabs are
// expanded, so that only the text's own tabs separate and a ○ is a byte 09h
// of a value. nullopt when a character has no code page 437 byte.
std::optional<std::string> WorkText(std::string_view line, TextCharset charset) {
  std::string expanded = ExpandTabs(line);
  if (charset == TextCharset::Utf8) return DecodeUtf8Text(expanded, kMaxLineLength);
  if (expanded.size() > kMaxLineLength) expanded.resize(kMaxLineLength);
  return expanded;
}

// The words of a work text. Its tabs are blanks by now, so only the blank
// separates: a byte 09h left in it is a character of a value, which WordAt
// would skip at the start of a word.
std::vector<std::string_view> WordsOf(std::string_view work) {
  std::vector<std::string_view> words;
  for (std::size_t at = work.find_first_not_of(' '); at != std::string_view::npos;
       at = work.find_first_not_of(' ', at)) {
    const std::size_t end = std::min(work.find(' ', at), work.size());
    words.push_back(work.substr(at, end - at));
    at = end;
  }
  return words;
}

// Word n (from 1), cut to 80 characters; the empty word beyond the last.
std::string_view Word(const std::vector<std::string_view>& words, std::size_t n) {
  return n <= words.size() ? words[n - 1].substr(0, kMaxWordLength) : std::string_view();
}

ReadContext User1Context(const ConfigRecord& record) {
  const std::uint16_t offset = User1NodeAddress().offset;
  const auto word = [&](std::size_t i) {
    return static_cast<std::uint16_t>(record.At(offset + i) | (record.At(offset + i + 1) << 8));
  };
  return ReadContext{word(0), word(2)};
}

}  // namespace

std::string_view LineAsRead(std::string_view line, TextCharset charset) {
  return line.substr(0, charset == TextCharset::Utf8 ? Utf8PrefixLength(line, kMaxLineLength) : kMaxLineLength);
}

LineResult ApplyImportLine(std::string_view line, ConfigRecord& record, TextCharset charset) {
  if (shared::WordAt(line, 1).empty() || line.front() == '%' || line.front() == ';') {
    return {LineOutcome::Skipped, 0};
  }
  // Tabs are expanded before the keyword is taken, so that a tab right
  // after the keyword separates it from the value like a blank does.
  const std::optional<std::string> work = WorkText(line, charset);
  if (!work) return {LineOutcome::NoCodePageByte, 0};
  const std::vector<std::string_view> words = WordsOf(*work);
  const int keyword = KeywordNumber(shared::UpCaseStr(Word(words, 1)));
  if (keyword == 0) return {LineOutcome::NotAKeyword, 0};
  if (KeywordHasNoField(keyword)) return {LineOutcome::KeywordNoField, keyword};

  // Value k is word k + 1 (word 1 is the keyword); a missing word reads as
  // the empty word. A rest-of-line text is everything after the keyword
  // but the blanks in front of it.
  const std::string_view keyword_word = words.front();
  const std::string rest_of_line =
      shared::TrimLeft(std::string_view(*work).substr(keyword_word.data() + keyword_word.size() - work->data()));
  const ReadContext context = User1Context(record);
  std::size_t word_number = 1;
  for (const ValueSlot& slot : LayoutOfKeyword(keyword).values) {
    const auto bytes = FieldBytes(record.bytes).subspan(slot.offset, slot.field.width);
    ++word_number;
    const std::string_view value =
        slot.field.encoding == Encoding::RestOfLineText ? rest_of_line : Word(words, word_number);
    ReadValue(slot.field, value, bytes, context);
  }
  return {LineOutcome::Applied, keyword};
}

}  // namespace cfgtool
