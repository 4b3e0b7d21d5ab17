#pragma once
// Command-line words as the walkers see them: code page 437 text where every
// character of a word exists there, else the bytes as given.

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace treetools {

inline std::vector<std::string> ArgumentWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    auto cp437 = platform::Utf8ToCp437(argv[i]);
    words.push_back(cp437 ? *cp437 : std::string(argv[i]));
  }
  return words;
}

}  // namespace treetools
