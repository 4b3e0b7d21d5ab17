#pragma once
// The line that ReportFailureReason gives for a file, caught instead of
// written: the reason a utility adds when its own message gives none.

#include <string>
#include <string_view>

#include "platform/dos/io_failure.h"

namespace platform::testing {

// "" when no reason is known. The catcher stays the notices' writer; the
// tests of the file services write no other notice.
inline std::string ReasonLine(std::string_view file_name) {
  static std::string caught;
  caught.clear();
  SetNoticeWriter([](const NoticeText& text) { caught = NoticeLine(text); });
  ReportFailureReason(file_name);
  return caught;
}

}  // namespace platform::testing
