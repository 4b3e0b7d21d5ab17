/*
 * Checks that errno values become the right DOS error numbers and that those numbers have their
 * texts: ENOSPC, for example, becomes 39, which reads "Disk full".
 */
#include "platform/dos/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

TEST(DosErrors, MapErrnoToDosNumbersWithTexts) {
  struct Case {
    int err;
    uint16_t dos;
    const char* text;
  } cases[] = {
      {ENOENT, 2, "File not found"}, {EACCES, 5, "Access denied"}, {ENOSPC, 39, "Disk full"},
      {EROFS, 19, "Disk write-protected"}, {EIO, 31, "General failure"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.err), c.dos) << c.err;
    EXPECT_EQ(DosErrorText(c.dos), c.text) << c.err;
  }
}

}  // namespace
}  // namespace platform
