#pragma once

#include "shared/command_words.h"

namespace uucode {

// V-CODE D: decodes the text to the file that its begin line names, in the
// text's own directory, showing the progress.
void DecodeCommand(const shared::FileArgument& input);

}  // namespace uucode
