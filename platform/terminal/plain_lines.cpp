#include "platform/terminal/plain_lines.h"

namespace platform {

void PlainLines::TakeOpenLine(std::string& out) {
  for (char32_t c : line_) charset_->AppendCharacter(out, c);
  line_.clear();
  column_ = 0;
}

}  // namespace platform
