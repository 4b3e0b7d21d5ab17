#pragma once
// What a v-code command line asks for. The mode letter and the name as the
// defined command has them, and the stream forms beside them:
//
//   v-code E FILE [-] [--base64]       FILE.UUE, or standard output with "-"
//   v-code E - NAME [-] [--base64]     standard input under the begin-line
//                                      name NAME: NAME.UUE, or standard output
//   v-code D TEXT [-]                  the file the begin line names beside
//                                      TEXT, or standard output with "-"
//   v-code D - [-]                     the text from standard input
//
// "--base64" (an option of the command line, anywhere before "--") goes
// with E only. Any other shape of two or more words shows the usage text,
// and so does any other count than two for a mode that is neither E nor D.

#include <optional>
#include <span>

#include "platform/dos/command_line.h"
#include "shared/command_words.h"

namespace uucode {

enum class VcodeAction { Usage, Encode, Decode, SyntaxError };

struct VcodeRequest {
  VcodeAction action = VcodeAction::Usage;
  shared::FileArgument input;             // "-" for standard input
  bool standard_input = false;
  std::optional<shared::FileArgument> begin_name;  // E - NAME
  bool standard_output = false;
  bool base64 = false;
};

VcodeRequest ParseVcodeWords(const platform::CommandLine& line);

}  // namespace uucode
