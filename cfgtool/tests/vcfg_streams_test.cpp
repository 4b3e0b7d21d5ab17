// v-cfg's text through streams: "-" and the names of the program's own
// descriptors, devices and pipes are written where they lead and never
// replaced by a file; with the text on standard output every screen text
// goes to standard error.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cfgtool/export_text.h"
#include "cfgtool/tests/vcfg_fixture.h"
#include "platform/dos/local_time.h"
#include "tools/sample_config/sample_record.h"

namespace cfgtool::testing {
namespace {

using VcfgStreams = VcfgRun;

constexpr std::size_t kSoundFlag = 1804;  // "Sound True" sets it to 1

const std::string kRule = std::string(79, '-');

// The exported text as the program writes it under LC_ALL=C, for a text
// name as shown.
std::string ExportedText(const ConfigRecord& record, const std::string& text_name) {
  return ExportText(record, "VANTOREL.CFG", text_name, platform::ReadLocalDateTime(), TextCharset::Cp437);
}

// The screen of an export to `text_name` ends so, from its banner on.
bool IsExportScreen(const std::string& errors, const std::string& text_name) {
  return errors.starts_with(kRule + "\n V-CFG ") &&
         errors.ends_with("\nReading   : VANTOREL.CFG\nExporting : " + text_name + "\n\n");
}

support::RunOptions Options() {
  support::RunOptions options;
  options.locale = "C";
  return options;
}

TEST_F(VcfgStreams, AnExportToStandardOutputIsTheTextAloneTheScreenGoesToStandardError) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  struct Case {
    std::string name, shown;
  };
  fs::create_symlink("/proc/self/fd/1", Path("mine"));
  const Case cases[] = {
      {"-", "-"},
      {"/dev/stdout", "/DEV/STDOUT"},
      {"/dev/fd/1", "/DEV/FD/1"},
      {"/proc/self/fd/1", "/PROC/SELF/FD/1"},
      {"mine", "MINE"},  // a link of the user's own to the descriptor
  };
  for (const Case& c : cases) {
    const support::RunResult run =
        support::RunProgram(support::Utility("v-cfg"), {"E", "VANTOREL.CFG", c.name}, "", dir_.string(), Options());
    EXPECT_EQ(run.exit_code, 0) << c.name << run.errors;
    EXPECT_TRUE(run.output == ExportedText(record, c.shown)) << c.name << ": " << run.output.substr(0, 200);
    EXPECT_TRUE(IsExportScreen(run.errors, c.shown)) << c.name << ": " << run.errors;
  }
  EXPECT_TRUE(fs::is_symlink(Path("mine")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"VANTOREL.CFG", "mine"}));
}

// Whatever a descriptor leads to (a file the shell opened, a terminal, a
// pipe of the shell's) and devices and FIFOs by name: written in place.
TEST_F(VcfgStreams, DescriptorsDevicesAndPipesAreWrittenWhereTheyLead) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  const std::string vcfg = support::ShellQuoted(support::Utility("v-cfg"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("null"));
  struct Case {
    std::string command;  // after v-cfg E VANTOREL.CFG
    std::string file, shown;
  };
  const Case cases[] = {
      {"/dev/fd/3 3>given.txt >/dev/null", "given.txt", "/DEV/FD/3"},
      {"/dev/stderr 2>given.txt >/dev/null", "given.txt", "/DEV/STDERR"},
      {"/dev/stdout >>given.txt", "given.txt", "/DEV/STDOUT"},  // appended, as the shell opened it
      {"fifo >/dev/null & cat fifo >given.txt; wait", "given.txt", "FIFO"},
      {"null >/dev/null", "", ""},
      {"/dev/null >/dev/null", "", ""},
  };
  for (const Case& c : cases) {
    Put(Path("given.txt"), c.command.find(">>") != std::string::npos ? "before\n" : "");
    const support::RunResult run = support::RunShell(vcfg + " E VANTOREL.CFG " + c.command, dir_.string(), Options());
    EXPECT_EQ(run.exit_code, 0) << c.command << run.errors;
    const std::string expected = c.file.empty() ? "" : ExportedText(record, c.shown);
    const std::string given = Slurp(Path("given.txt"));
    EXPECT_TRUE(given == (c.command.find(">>") != std::string::npos ? "before\n" : "") + expected)
        << c.command << ": " << given.substr(0, 200);
  }
  EXPECT_EQ(fs::status(Path("fifo")).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(Path("null")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"VANTOREL.CFG", "fifo", "given.txt", "null"}));

  // On a terminal the text and the screen share it.
  const support::RunResult run =
      support::RunOnTerminal(support::Utility("v-cfg"), {"E", "VANTOREL.CFG", "/dev/tty"}, "", dir_.string());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(support::WithoutCr(run.output).find("% Configuration Exported from VANTOREL.CFG"), std::string::npos);
}

// As root, the system's /dev/stdout (a link to /proc/self/fd/1) was once
// replaced by a file. Shown in a mount namespace with a /dev of its own, so
// that the machine's is never at stake.
TEST_F(VcfgStreams, TheSystemsStandardOutputLinkIsNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "a /dev of its own needs root";
  if (::access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "no unshare";
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  const std::string script =
      "mount -t tmpfs dev /dev && ln -s /proc/self/fd /dev/fd && ln -s /proc/self/fd/1 /dev/stdout && "
      "mknod -m 666 /dev/null c 1 3 && " +
      support::ShellQuoted(support::Utility("v-cfg")) +
      " E VANTOREL.CFG /dev/stdout >out.txt 2>/dev/null; echo $? >status; ls -l /dev/stdout >link";
  const support::RunResult run = support::RunShell(
      "unshare --mount --propagation private sh -c " + support::ShellQuoted(script), dir_.string(), Options());
  if (run.exit_code != 0) GTEST_SKIP() << "no mount namespace here: " << run.errors;
  EXPECT_EQ(Slurp(Path("status")), "0\n");
  EXPECT_TRUE(Slurp(Path("out.txt")) == ExportedText(record, "/DEV/STDOUT"));
  EXPECT_NE(Slurp(Path("link")).find("/dev/stdout -> /proc/self/fd/1"), std::string::npos) << Slurp(Path("link"));
}

TEST_F(VcfgStreams, AnImportReadsItsTextFromStandardInput) {
  const ConfigRecord record = MakeRecord();
  ASSERT_NE(record.At(kSoundFlag), 1);
  PutRecord("VANTOREL.CFG", record);
  support::RunResult run = support::RunProgram(support::Utility("v-cfg"), {"I", "VANTOREL.CFG", "-"},
                                               "Sound True\r\n", dir_.string(), Options());
  EXPECT_EQ(run.exit_code, 0) << run.output << run.errors;
  EXPECT_EQ(static_cast<uint8_t>(Slurp(Path("VANTOREL.CFG")).at(kSoundFlag)), 1);
  EXPECT_NE(run.output.find("Importing : -"), std::string::npos) << run.output;

  // Exported and imported through one pipe: the record comes back.
  const ConfigRecord sample = sample_config::SampleRecord(3);
  PutRecord("VANTOREL.CFG", sample);
  ConfigRecord changed = sample;
  changed.bytes[kSoundFlag] = sample.At(kSoundFlag) != 0 ? 0 : 1;
  SealConfig(changed);
  PutRecord("COPY.CFG", changed);
  const std::string vcfg = support::ShellQuoted(support::Utility("v-cfg"));
  run = support::RunShell(vcfg + " E VANTOREL.CFG - 2>/dev/null | " + vcfg + " I COPY.CFG - >/dev/null",
                          dir_.string(), Options());
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(Slurp(Path("COPY.CFG")) == Bytes(sample));
}

TEST_F(VcfgStreams, StandardInputIsNeverTheConfiguration) {
  const ConfigRecord record = MakeRecord();
  PutRecord("VANTOREL.CFG", record);
  struct Case {
    std::vector<std::string> args;
    std::string input_file, refused, reason;
    std::string typed = refused;  // as standard error names it
  };
  const Case cases[] = {
      {{"E", "-"}, "", "-", "the configuration is a file, not standard input"},
      {{"I", "-", "VANTOREL.CFG"}, "", "-", "the configuration is a file, not standard input"},
      {{"I", "VANTOREL.CFG", "-"}, "VANTOREL.CFG", "-", "the same file as the configuration"},
      {{"I", "VANTOREL.CFG", "/dev/stdin"}, "VANTOREL.CFG", "/DEV/STDIN", "the same file as the configuration",
       "/dev/stdin"},
  };
  for (const Case& c : cases) {
    support::RunOptions options = Options();
    options.input_file = c.input_file.empty() ? "/dev/null" : Path(c.input_file).string();
    const support::RunResult run = support::RunProgram(support::Utility("v-cfg"), c.args, "", dir_.string(), options);
    EXPECT_EQ(run.exit_code, 1) << c.args[1];
    EXPECT_NE(run.output.find("\nError opening: " + c.refused + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.errors, "v-cfg: " + c.typed + ": " + c.reason + "\n");
    EXPECT_TRUE(Slurp(Path("VANTOREL.CFG")) == Bytes(record));
  }
}

}  // namespace
}  // namespace cfgtool::testing
