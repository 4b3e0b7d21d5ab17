#pragma once

#include <optional>

#include "uucode/data_ends.h"
#include "uucode/vcode_request.h"

namespace uucode {

// V-CODE D: decodes the text (or standard input) to the file that its
// begin line names, in the text's own directory, or to `data_output`
// (standard output) when the request says so, showing the progress.
void DecodeCommand(const VcodeRequest& request, std::optional<DataOutput>& data_output);

}  // namespace uucode
