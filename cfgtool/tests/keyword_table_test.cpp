/*
 * Checks the table that links keyword names to numbers, in both directions: a word to its number,
 * and a number to its name padded for the export. Numbers start at 1, and 0 means no entry.
 */
#include "cfgtool/keyword_table.h"

#include <gtest/gtest.h>

#include <set>

namespace cfgtool {
namespace {

TEST(KeywordTable, LookupMatchesWholeUpperCasedEntries) {
  struct Case {
    std::string_view upper_word;
    int number;
  };
  // A prefix such as AUTOPALETTE finds nothing, and neither does the empty word.
  const Case cases[] = {
      {"DEVICE__1", 38},      {"DEVICE_1", 0},        {"GMT", 487},      {"", 0},
      {"AUTOPALETTEMONO", 1}, {"AUTOPALETTE", 0},     {"INTERNAL__10", 438},
      {"USECOMPOSER", 476},   {"TPRINTER", 478},      {"---------------------", 275},
      {"Device__1", 0},  // the caller upper-cases; a mixed-case word is no entry
  };
  for (const Case& c : cases) EXPECT_EQ(KeywordNumber(c.upper_word), c.number) << c.upper_word;
}

TEST(KeywordTable, EntriesArePaddedUniqueAndShort) {
  std::set<std::string> upper;
  for (int n = 1; n <= kKeywordCount; ++n) {
    const std::string padded = PaddedKeyword(n);
    ASSERT_EQ(padded.size(), kKeywordColumn) << n;
    EXPECT_EQ(padded.substr(0, kKeywordNames[n].size()), kKeywordNames[n]);
    // The ruler fills all 21 columns with dashes. Other names must leave a blank, which separates
    // them from their first value.
    if (n != kKeywordRuler) {
      EXPECT_EQ(padded.back(), ' ') << kKeywordNames[n];
    }
    std::string u(kKeywordNames[n]);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Names must differ after upper-casing, because the lookup sees them only in that form.
    EXPECT_TRUE(upper.insert(u).second) << "duplicate " << u;
    EXPECT_EQ(KeywordNumber(u), n);
  }
  EXPECT_EQ(PaddedKeyword(kKeywordRuler), std::string(21, '-'));
  EXPECT_EQ(PaddedKeyword(37), "UArtSettings         ");
}

}  // namespace
}  // namespace cfgtool
