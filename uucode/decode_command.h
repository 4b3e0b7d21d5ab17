#pragma once

#include <string>

namespace uucode {

// V-CODE D: decodes the text to the file that its begin line names, in the
// text's own directory, showing the progress.
void DecodeCommand(const std::string& input_name);

}  // namespace uucode
