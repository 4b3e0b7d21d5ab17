// The include check (cmake/check_include_graph.cmake) on a small tree: an
// include that reaches a folder its file's target does not link fails the
// check, however it is written; an include of the file's own folder, of a
// linked one, or of no project file passes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(IncludeCheck, AnIncludeIsCheckedByTheFileItReaches) {
  struct Case {
    const char* file;     // the including file, in a folder of target "top"
    const char* include;  // its one include line
    const char* allowed;  // the folders its target may include from
    const char* fault;    // what the check names; "" when it passes
  };
  // file              include line                      allowed              fault
  const Case cases[] = {
      {"top/main.cpp",     "#include \"lower/lower.h\"",      "top",               "#include \"lower/lower.h\" (lower is not linked)"},
      {"top/main.cpp",     "#include \"../lower/lower.h\"",   "top",               "#include \"../lower/lower.h\" reaches lower/lower.h"},
      {"top/main.cpp",     "#include <lower/lower.h>",        "top",               "#include <lower/lower.h> (lower is not linked)"},
      {"top/main.cpp",     "  #  include   <lower/lower.h>",  "top",               "#include <lower/lower.h>"},
      {"top/deep/x.cpp",   "#include \"../../lower/lower.h\"", "top/deep,top",     "#include \"../../lower/lower.h\" reaches lower/lower.h"},
      {"top/main.cpp",     "#include \"../lower/lower.h\"",   "top,lower",         ""},
      {"top/main.cpp",     "#include <lower/lower.h>",        "top,lower",         ""},
      {"top/main.cpp",     "#include \"own.h\"",              "top",               ""},
      {"top/main.cpp",     "#include \"../top/own.h\"",       "top",               ""},
      {"top/deep/x.cpp",   "#include \"../own.h\"",           "top/deep,top",      ""},
      {"top/main.cpp",     "#include <vector>",               "top",               ""},
      {"top/main.cpp",     "#include \"lower/missing.h\"",    "top",               ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.include + " with " + c.allowed);
    const platform::testing::TempTree tree;
    const fs::path root = tree.Path("src");
    Write(root / "lower/lower.h", "#pragma once\n");
    Write(root / "top/own.h", "#pragma once\n");
    Write(root / c.file, std::string("// a file\n") + c.include + "\nint main() { return 0; }\n");
    Write(tree.Path("include_graph.txt"), std::string(c.file) + "|" + c.allowed + "\n");
    const support::RunResult run = support::RunProgram(
        VANTOREL_CMAKE,
        {"-DMANIFEST=" + tree.Path("include_graph.txt"), "-DROOT=" + root.string(), "-P",
         std::string(VANTOREL_SOURCE_DIR) + "/cmake/check_include_graph.cmake"},
        "", tree.Root());
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(run.exit_code, 0) << run.errors;
    } else {
      EXPECT_NE(run.exit_code, 0);
      EXPECT_NE(run.errors.find(std::string(c.file) + ": " + c.fault), std::string::npos) << run.errors;
    }
  }
}

}  // namespace
