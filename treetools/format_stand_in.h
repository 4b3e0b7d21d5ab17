#pragma once
// The text routines of the shared formatting library that the walkers use,
// with 64-bit numbers so that trees beyond 4 GiB and 4 billion files report
// their true totals. Same contracts as the library routines of these names.

#include <cstdint>
#include <string>
#include <string_view>

namespace treetools {

// Right-aligned in `width`; a number too wide becomes "?" + its last width-1 digits.
std::string NumTextW(uint64_t number, unsigned width);
// Digits grouped in threes with "." (1234567 -> 1.234.567), then as NumTextW.
std::string NumTextGrouped(uint64_t number, unsigned width);
// `count` copies of a character, at most 132.
std::string RepeatChar(char c, unsigned count);
// "C:\DOS\" -> "C:\DOS"; a drive root "C:\" stays; "\" becomes empty.
std::string StripTrailingBackslash(std::string_view path);
// ASCII letters and the national letters of the DOS code page, upper-cased.
std::string UpCaseStr(std::string_view text);

}  // namespace treetools
