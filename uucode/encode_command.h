#pragma once

#include <optional>

#include "uucode/data_ends.h"
#include "uucode/vcode_request.h"

namespace uucode {

// V-CODE E: encodes the file (or standard input) to NAME.UUE beside it, or
// to `data_output` (standard output) when the request says so, showing
// the progress.
void EncodeCommand(const VcodeRequest& request, std::optional<DataOutput>& data_output);

}  // namespace uucode
