/*
 * Holds the layout of the exported text as a constant table and expands its compact keyword lists
 * into numbers. ExportText walks the sections from ExportSections and calls SectionKeywords on
 * each to learn which lines to write, and in what order.
 */
#include "cfgtool/export_sections.h"

#include <charconv>

namespace cfgtool {
namespace {

// The order here is the order in the text, and numbers need not ascend: 426 stands between 15 and
// 16. Separate items by exactly one blank, since a doubled blank makes an empty item that expands
// to keyword 0.
constexpr ExportSection kSections[] = {
    // title line                        keyword lines in order
    {"% Screen and colours",             "1..15 426 16..35"},
    {"% Communications",                 "36 37 38..47"},
    {"% General Options 1",              "48..72"},
    {"% General Options 2",              "73"},
    {"% External support",               "74..85"},
    {"% Toggles left",                   "86..107"},
    {"% Toggles middle",                 "108..117 427 118..129"},
    {"% Toggles right",                  "421..423 425 428..430"},
    {"% Modem and dialing",              "130..134 431..435 135 136 137..142 143..145 146 147..164"},
    {"% Filenames and paths",            "165..167 168 169..184 185..198 436 437 199..201 202 203"},
    {"% Ascii transfers",                "204..213"},
    {"% Zmodem internal",                "214..224"},
    {"% Internal protocols",             "225..233 438"},
    {"% External protocols",             "234..245"},
    {"% Protocols",                      "246 247"},
    {"% Terminals",                      "248 249..264"},
    {"% Hostmode",                       "265..270 439 271..274 276 277..279 280"},
    {"% Autologin",                      "281 282 283..302 303..322 323..338"},
    {"% Users",                          "339..343 344..353"},
    {"% Cost management",                "354 355..357 358..366 440 441"},
    {"% Various",                        "367..370 442 443 487"},
    {"% Point system",                   "371..378 379..386 387..389 390 391..395 396..400 401..408 420"},
    {"% Auto Request",                   "409..418"},
    {"% BBS list import positions",      "419"},
    {"% FAX ",                           "444..475 477..486"},
};

// Stops at the first character that is not a digit and gives 0 when there is none; no error is
// reported.
int ParseNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::span<const ExportSection> ExportSections() { return kSections; }

std::vector<int> SectionKeywords(const ExportSection& section) {
  std::vector<int> keywords;
  std::string_view rest = section.keywords;
  while (!rest.empty()) {
    const auto blank = rest.find(' ');
    // Without a further blank the count is npos, so the last item takes all that is left.
    const std::string_view item = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    const auto dots = item.find("..");
    const int first = ParseNumber(item.substr(0, dots));
    // A single number is a range of one. "1..15 426 16..35" therefore yields 36 numbers: 1 to 15,
    // 426, then 16 to 35.
    const int last = dots == std::string_view::npos ? first : ParseNumber(item.substr(dots + 2));
    for (int n = first; n <= last; ++n) keywords.push_back(n);
  }
  return keywords;
}

}  // namespace cfgtool
