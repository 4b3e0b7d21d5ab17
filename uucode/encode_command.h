#pragma once

#include "shared/command_words.h"

namespace uucode {

// V-CODE E: encodes the file to NAME.UUE beside it, showing the progress.
void EncodeCommand(const shared::FileArgument& input);

}  // namespace uucode
