#include "platform/terminal/plain_lines.h"

namespace platform {

void PlainLines::TakeOpenLine(std::string& out) {
  // Printable ASCII is the same bytes in every set: the line's run of it
  // is copied as a whole.
  const size_t start = out.size();
  out.resize(start + line_.size());
  size_t i = 0;
  for (; i < line_.size() && IsPrintableAscii(line_[i]); ++i) out[start + i] = static_cast<char>(line_[i]);
  out.resize(start + i);
  for (; i < line_.size(); ++i) charset_->AppendCharacter(out, line_[i]);
  line_.clear();
  column_ = 0;
}

}  // namespace platform
