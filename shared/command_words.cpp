/*
 * Chooses between two ways of upper-casing: text with a code page 437 form goes through UpCaseStr,
 * the rest through UpCaseAscii.
 */
#include "shared/command_words.h"

#include "platform/dos/cp437.h"
#include "shared/format.h"

namespace shared {

namespace {

// Bytes of 80h and above pass unchanged, which keeps multi-byte sequences whole.
std::string UpCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string UpCaseCommandWord(const platform::CommandWord& word) {
  if (word.is_cp437) return UpCaseStr(word.text);
  return UpCaseAscii(word.text);
}

FileArgument FileArgumentFrom(const platform::CommandWord& word) { return {UpCaseCommandWord(word), word.bytes}; }

std::string UpCaseFileName(std::string_view name) {
  if (auto cp437 = platform::Utf8ToCp437(name)) return platform::Cp437ToUtf8(UpCaseStr(*cp437));
  return UpCaseAscii(name);
}

}  // namespace shared
