#include "cfgtool/keyword_table.h"

#include <algorithm>
#include <unordered_map>

namespace cfgtool {
namespace {

// Keywords are plain ASCII, so upper-casing them needs no national letters.
std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  return upper;
}

// Upper-cased keyword -> number. Keywords are unique regardless of case, so
// a map gives the same answer as scanning the table for the first match.
const std::unordered_map<std::string, int>& UpperIndex() {
  static const std::unordered_map<std::string, int> index = [] {
    std::unordered_map<std::string, int> map;
    map.reserve(kKeywordCount);
    for (int n = 1; n <= kKeywordCount; ++n) map.emplace(AsciiUpper(kKeywordNames[n]), n);
    return map;
  }();
  return index;
}

}  // namespace

int KeywordNumber(std::string_view upper_word) {
  const auto& index = UpperIndex();
  const auto found = index.find(std::string(upper_word));
  return found == index.end() ? 0 : found->second;
}

std::string PaddedKeyword(int number) {
  std::string entry(kKeywordNames.at(static_cast<std::size_t>(number)));
  entry.resize(kKeywordColumn, ' ');
  return entry;
}

}  // namespace cfgtool
