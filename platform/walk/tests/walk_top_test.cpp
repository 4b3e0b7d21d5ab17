#include "platform/walk/walk_top.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LexicalPath, TakesAwayDotsAndStaysRelative) {
  struct Case {
    const char* typed;
    const char* lexical;
  };
  const Case cases[] = {
      {"", ""},           {".", ""},         {"C:", ""},           {"sub\\..\\x", "x"},
      {"..\\x", "..\\x"},   {"../../a/./b/", "..\\..\\a\\b"}, {"a/../..", ".."},
      {"\\", "\\"},        {"C:\\a\\..\\", "\\"}, {"\\..\\x", "\\x"},
  };
  for (const Case& c : cases) EXPECT_EQ(LexicalPath(c.typed), c.lexical) << c.typed;
}

}  // namespace
}  // namespace platform
