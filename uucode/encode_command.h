#pragma once

#include <string>

namespace uucode {

// V-CODE E: encodes the file to NAME.UUE beside it, showing the progress.
void EncodeCommand(const std::string& input_name);

}  // namespace uucode
