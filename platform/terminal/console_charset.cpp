#include "platform/terminal/console_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <strings.h>

#include "platform/dos/cp437.h"

namespace platform {

namespace {

bool IsUtf8Name(std::string_view codeset) {
  const std::string name(codeset);
  return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "utf8") == 0;
}


// One character through an open conversion to the set; empty when the set
// lacks it. A result holding a control byte (the shift sequences of a
// stateful set) counts as lacking, so that no conversion sends a control.
std::string ConvertWith(iconv_t cd, char32_t character) {
  std::string utf8;
  AppendUtf8(utf8, character);
  char out[16];
  char* in_ptr = utf8.data();
  size_t in_left = utf8.size();
  char* out_ptr = out;
  size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_left != 0) return {};
  if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1)) return {};
  std::string bytes(out, static_cast<size_t>(out_ptr - out));
  for (unsigned char b : bytes) {
    if (b < 0x20 || b == 0x7F) return {};
  }
  return bytes;
}

// The bytes of a character in a set that is not UTF-8, through `cd` (which
// may be unusable: (iconv_t)-1 for a set that iconv does not know).
std::string InSet(iconv_t cd, char32_t character) {
  if (IsPrintableAscii(character)) return std::string(1, static_cast<char>(character));
  std::string bytes;
  if (cd != reinterpret_cast<iconv_t>(-1)) bytes = ConvertWith(cd, character);
  return bytes.empty() ? std::string(1, AsciiStandIn(character)) : bytes;
}

}  // namespace

namespace {

// Stand-ins that keep a glyph's meaning where the set lacks it: the shades
// and blocks stay distinct from each other (a progress bar still shows how
// far it got, a logo keeps its shape), marks stay marks and arrows point
// the same way.
struct StandIn {
  char32_t glyph;
  char ascii;
};
//  glyph     stand-in    what it is (code page 437)
constexpr StandIn kStandIns[] = {
    {U'\u2591', '.'},   // light shade (B0)
    {U'\u2592', ':'},   // medium shade (B1)
    {U'\u2593', '%'},   // dark shade (B2)
    {U'\u2588', '#'},   // full block (DB)
    {U'\u2584', '_'},   // lower half block (DC)
    {U'\u2580', '"'},   // upper half block (DF)
    {U'\u258C', '['},   // left half block (DD)
    {U'\u2590', ']'},   // right half block (DE)
    {U'\u25A0', 'o'},   // small square (FE)
    {U'\u25AC', '='},   // black rectangle (16)
    {U'\u263C', '*'},   // sun (0F)
    {U'\u2191', '^'},   // up arrow (18)
    {U'\u2193', 'v'},   // down arrow (19)
    {U'\u2192', '>'},   // right arrow (1A)
    {U'\u2190', '<'},   // left arrow (1B)
    {U'\u2195', '|'},   // up-down arrow (12)
    {U'\u21A8', '|'},   // up-down arrow with base (17)
    {U'\u2194', '-'},   // left-right arrow (1D)
    {U'\u25B2', '^'},   // up triangle (1E)
    {U'\u25BC', 'v'},   // down triangle (1F)
    {U'\u25BA', '>'},   // right triangle (10)
    {U'\u25C4', '<'},   // left triangle (11)
    {U'\u2022', '*'},   // bullet (07)
    {U'\u25D8', '*'},   // inverse bullet (08)
    {U'\u2219', '*'},   // bullet operator (F9)
    {U'\u25CB', 'o'},   // circle (09)
    {U'\u25D9', 'o'},   // inverse circle (0A)
    {U'\u00B7', '.'},   // middle dot (FA)
    {U'\u00A0', ' '},   // no-break space (FF)
};

}  // namespace

char AsciiStandIn(char32_t c) {
  if (IsPrintableAscii(c)) return static_cast<char>(c);
  for (const StandIn& s : kStandIns) {
    if (s.glyph == c) return s.ascii;
  }
  // Box drawing: lines that run only across or only up and down, and the rest
  // (corners, tees, crosses) as "+".
  switch (c) {
    case U'─': case U'━': case U'═': case U'╌': case U'╍': case U'┄': case U'┅': case U'┈': case U'┉':
      return '-';
    case U'│': case U'┃': case U'║': case U'╎': case U'╏': case U'┆': case U'┇': case U'┊': case U'┋':
      return '|';
    default:
      break;
  }
  if (c >= 0x2500 && c <= 0x257F) return '+';
  return '?';
}

ConsoleCharset ConsoleCharset::Utf8() {
  ConsoleCharset set;
  set.utf8_ = true;
  set.codeset_ = "UTF-8";
  for (int b = 0; b < 256; ++b) set.glyphs_[b] = Cp437GlyphUtf8(static_cast<uint8_t>(b));
  return set;
}

ConsoleCharset ConsoleCharset::Named(std::string_view codeset) {
  if (IsUtf8Name(codeset)) return Utf8();
  ConsoleCharset set;
  set.utf8_ = false;
  set.codeset_ = std::string(codeset);
  iconv_t cd = iconv_open(set.codeset_.c_str(), "UTF-8");
  for (int b = 0; b < 256; ++b) set.glyphs_[b] = InSet(cd, Cp437Glyph(static_cast<uint8_t>(b)));
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return set;
}

void ConsoleCharset::AppendOther(std::string& out, char32_t character) const {
  if (utf8_) {
    AppendUtf8(out, character);
  } else {
    auto found = converted_.find(character);
    if (found == converted_.end()) found = converted_.emplace(character, Convert(character)).first;
    out += found->second;
  }
}

std::string ConsoleCharset::Convert(char32_t character) const {
  iconv_t cd = iconv_open(codeset_.c_str(), "UTF-8");
  std::string bytes = InSet(cd, character);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return bytes;
}

// Asks the user's locale for its codeset and puts the program's locale back,
// so that nothing else in the program changes behaviour.
std::string LocaleCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  std::string name = codeset ? codeset : "";
  std::setlocale(LC_CTYPE, saved.c_str());
  return name;
}

const ConsoleCharset& LocaleCharset() {
  static const ConsoleCharset set = ConsoleCharset::Named(LocaleCodeset());
  return set;
}

}  // namespace platform
