#pragma once
// Upper-casing of command-line words: code page 437 words with the national
// letters (UpCaseStr), raw words that have no code page 437 form only in
// their ASCII letters, so that their bytes still name the same file.

#include <string>
#include <string_view>

#include "platform/dos/command_line.h"

namespace shared {

std::string UpCaseCommandWord(const platform::CommandWord& word);

// A file named on the command line: as the messages show it (upper-cased)
// and as the file system sees it (the bytes as given).
struct FileArgument {
  std::string shown;
  std::string path;
};

FileArgument FileArgumentFrom(const platform::CommandWord& word);

// A file name (bytes as on disk or as given) upper-cased into a name for a
// file: UTF-8 text that code page 437 holds with the national letters
// ("ä.bin" gives "Ä.BIN", still UTF-8), anything else in its ASCII letters
// only, so that the bytes stay a valid name of the same kind.
std::string UpCaseFileName(std::string_view name);

}  // namespace shared
