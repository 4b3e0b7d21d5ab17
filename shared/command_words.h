#pragma once
// Upper-casing of command-line words: code page 437 words with the national
// letters (UpCaseStr), raw words that have no code page 437 form only in
// their ASCII letters, so that their bytes still name the same file.

#include <string>

#include "platform/dos/command_line.h"

namespace shared {

std::string UpCaseCommandWord(const platform::CommandWord& word);

}  // namespace shared
