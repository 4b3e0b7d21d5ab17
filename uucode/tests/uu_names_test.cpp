/*
 * Checks how a path is cut into directory and name after its last "/", "\" or ":", and how the
 * name of the encoded file is made from it.
 */
#include "uucode/uu_names.h"

#include <gtest/gtest.h>

namespace uucode {
namespace {

TEST(UuNames, PartsOfAPath) {
  struct Case {
    std::string_view path, directory, name;
  };
  // The separator stays with the directory, so that directory and name put together give the path
  // again.
  const Case cases[] = {
      {"C:\\DATA\\PLING.WAV", "C:\\DATA\\", "PLING.WAV"},
      {"DIR/SUB/X.UUE", "DIR/SUB/", "X.UUE"},
      {"A:X", "A:", "X"},
      {"X.UUE", "", "X.UUE"},
      {"DIR/", "DIR/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(NamePart(c.path), c.name) << c.path;
  }
}

TEST(UuNames, EncodedFileNameCutsTheNamePartAtItsFirstDot) {
  struct Case {
    std::string_view input, output;
  };
  // Dots in the directory do not count: "my.project/data.bin" is cut at ".bin", not at ".project".
  const Case cases[] = {
      {"C:\\DATA\\PLING.WAV", "C:\\DATA\\PLING.UUE"},
      {"PLING", "PLING.UUE"},
      {"A.TAR.GZ", "A.UUE"},
      {"C:\\OLD.DIR\\PLING.WAV", "C:\\OLD.DIR\\PLING.UUE"},
      {"./plain.bin", "./plain.UUE"},
      {"../plain.bin", "../plain.UUE"},
      {"my.project/data.bin", "my.project/data.UUE"},
      {"A:X.BIN", "A:X.UUE"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodedFileName(c.input), c.output) << c.input;
}

}  // namespace
}  // namespace uucode
