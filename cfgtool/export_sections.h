#pragma once
// The sections of the configuration text file: a title comment and the
// keywords whose lines follow it, in the order the export writes them.

#include <span>
#include <string_view>
#include <vector>

namespace cfgtool {

struct ExportSection {
  std::string_view title;     // the comment line, "%" included
  std::string_view keywords;  // keyword numbers and ranges "a..b", in order
};

std::span<const ExportSection> ExportSections();

// The keyword numbers of one section, ranges expanded.
std::vector<int> SectionKeywords(const ExportSection& section);

}  // namespace cfgtool
