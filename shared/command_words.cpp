#include "shared/command_words.h"

#include "shared/format.h"

namespace shared {

std::string UpCaseCommandWord(const platform::CommandWord& word) {
  if (word.is_cp437) return UpCaseStr(word.text);
  std::string out = word.text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace shared
