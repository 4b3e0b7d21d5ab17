/*
 * Checks where output goes for each sort of name and where input may come from. Descriptors,
 * devices and FIFOs must be written in place, while other names count as files. The tests hand
 * real pipes, open descriptors and links to OutputFile, OpenInput and DosFile, then read the far
 * end or the file to see what arrived. Pipes are read until their end, so their writing ends have
 * to be closed first.
 */
#include "platform/dos/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos/io_failure.h"
#include "platform/dos/standard_streams.h"
#include "platform/dos/tests/reason_line.h"
#include "tests/support/temp_tree.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempTree;

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stops at the end of the data or at an error. On a blocking pipe the end comes only when the last
// writing end is closed, so an open one makes this wait.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  return text;
}

// A pipe whose writing end the program was given (not close-on-exec), as
// a shell's 3>&1 gives one.
struct GivenPipe {
  // EXPECT rather than ASSERT, because a failing ASSERT returns from the function, which
  // GoogleTest does not allow in a constructor.
  GivenPipe() {
    EXPECT_EQ(::pipe(fds), 0);
  }
  ~GivenPipe() {
    for (int fd : fds) {
      // -1 marks an end that is already closed; its old number may belong to another file by now.
      if (fd >= 0) ::close(fd);
    }
  }
  std::string Name() const { return "/dev/fd/" + std::to_string(fds[1]); }
  // Closes this writing end first, as the read would otherwise never meet the end of the pipe. It
  // can serve only once, since nothing can be written afterwards.
  std::string Drain() {
    ::close(fds[1]);
    fds[1] = -1;
    return ReadAll(fds[0]);
  }
  int fds[2] = {-1, -1};
};

TEST(OutputKind, DescriptorsDevicesAndPipesAreStreamsEverythingElseAFile) {
  TempTree t;
  t.Fifo("fifo");
  t.File("file", 3);
  t.Link("to-null", "/dev/null");
  t.Link("to-stdout", "/proc/self/fd/1");
  t.Link("to-file", t.Path("file"));
  struct Case {
    std::string name;
    OutputKind kind;
  };
  // Descriptor 1 counts as standard output under each of its names, also with backslashes or
  // through a link, while descriptor 2 is a plain stream. A link to a device is followed, but a
  // link to a regular file makes the name a file.
  const Case cases[] = {
      {"-", OutputKind::StandardOutput},
      {"/dev/stdout", OutputKind::StandardOutput},
      {"/dev/fd/1", OutputKind::StandardOutput},
      {"/proc/self/fd/1", OutputKind::StandardOutput},
      {"\\proc\\self\\fd\\1", OutputKind::StandardOutput},
      {t.Path("to-stdout"), OutputKind::StandardOutput},  // a link of the user's own
      {"/dev/stderr", OutputKind::Stream},
      {"/dev/null", OutputKind::Stream},
      {t.Path("to-null"), OutputKind::Stream},
      {t.Path("fifo"), OutputKind::Stream},
      {t.Path("file"), OutputKind::File},
      {t.Path("to-file"), OutputKind::File},  // the link is replaced, as ever
      {t.Path("new"), OutputKind::File},
      {"./-", OutputKind::File},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputKindOf(c.name), c.kind) << c.name;
}

TEST(OutputFile, ADescriptorNameIsWrittenWhereItLeads) {
  GivenPipe pipe;
  uint16_t error = 0;
  auto out = OutputFile::Open(pipe.Name(), {}, &error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(out->Kind(), OutputKind::Stream);
  EXPECT_EQ(out->Write("through the pipe"), dos_error::kNone);
  EXPECT_EQ(out->Commit(), dos_error::kNone);
  // Drain returns although out still exists, which shows that after Commit it keeps no duplicate
  // of the writing end open.
  EXPECT_EQ(pipe.Drain(), "through the pipe");

  // A file that the caller opened: written at its offset, never replaced.
  TempTree t;
  // Opened without O_CLOEXEC, so it passes for a descriptor that the program was started with;
  // StreamNamed refuses others above 2.
  const int given = ::open(t.Path("log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0640);
  ASSERT_GE(given, 0);
  ASSERT_EQ(::write(given, "first ", 6), 6);
  const struct stat before = [&] { struct stat st; ::fstat(given, &st); return st; }();
  out = OutputFile::Open("/proc/self/fd/" + std::to_string(given), {}, &error);
  ASSERT_TRUE(out);
  out->Write("second");
  EXPECT_EQ(out->Commit(), dos_error::kNone);
  ::close(given);
  EXPECT_EQ(Slurp(t.Path("log")), "first second");
  struct stat after;
  ASSERT_EQ(::stat(t.Path("log").c_str(), &after), 0);
  // The same inode as before: the data went into the caller's file and no new file took its name.
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(OutputFile, ADescriptorThatCannotCarryTheDataIsRefused) {
  TempTree t;
  t.File("input", 3);
  const int reading = ::open(t.Path("input").c_str(), O_RDONLY);
  // O_CLOEXEC is what marks this one as the program's own. It is open and writable, yet it is
  // reported as not open.
  const int own = ::open(t.Path("input").c_str(), O_WRONLY | O_CLOEXEC);  // opened by the program itself
  const int writing = ::open(t.Path("input").c_str(), O_WRONLY);
  // Duplicated and closed only after the other files are open, so that none of them takes over its
  // number.
  const int closed = ::dup(reading);
  ::close(closed);
  struct stat st;
  ::fstat(reading, &st);
  // Names the file behind all these descriptors as an input. Only the row for writing uses it, as
  // that descriptor would otherwise be accepted.
  const ReplaceChecks is_input{.must_be = std::nullopt, .inputs = {IdentityFromStat(st)}};
  struct Case {
    int fd;
    ReplaceChecks checks;
    uint16_t error;
    std::string reason;
  };
  const Case cases[] = {
      {reading, {}, dos_error::kAccessDenied, "open for reading only"},
      {own, {}, dos_error::kInvalidHandle, "descriptor " + std::to_string(own) + " is not open"},
      {closed, {}, dos_error::kInvalidHandle, "descriptor " + std::to_string(closed) + " is not open"},
      {writing, is_input, dos_error::kSharingViolation, "the same file as an input"},
  };
  for (const Case& c : cases) {
    const std::string name = "/dev/fd/" + std::to_string(c.fd);
    uint16_t error = 0;
    EXPECT_FALSE(OutputFile::Open(name, c.checks, &error)) << name;
    EXPECT_EQ(error, c.error) << name;
    EXPECT_EQ(testing::ReasonLine(name), std::string(ProgramName()) + ": " + name + ": " + c.reason);
  }
  for (int fd : {reading, own, writing}) ::close(fd);
  // The three zero bytes are still there: no refused call wrote to the file or truncated it.
  EXPECT_EQ(Slurp(t.Path("input")), std::string(3, '\0'));
}

TEST(OutputFile, ADeviceOrFifoIsWrittenInPlace) {
  TempTree t;
  t.Fifo("fifo");
  t.Link("null", "/dev/null");
  uint16_t error = 0;
  auto null = OutputFile::Open(t.Path("null"), {}, &error);
  ASSERT_TRUE(null);
  EXPECT_EQ(null->Write("gone"), dos_error::kNone);
  EXPECT_EQ(null->Commit(), dos_error::kNone);
  // The link itself must survive; replacing the output as a file would have put a regular file in
  // its place.
  EXPECT_TRUE(fs::is_symlink(t.Path("null")));

  // The reader has to come first, because opening a FIFO for writing waits or fails while nobody
  // reads. O_NONBLOCK lets this open return without a writer; it is cleared before ReadAll, which
  // then waits for data or the end.
  const int reader = ::open(t.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto fifo = OutputFile::Open(t.Path("fifo"), {}, &error);
  ASSERT_TRUE(fifo);
  fifo->Write("down the pipe");
  EXPECT_EQ(fifo->Commit(), dos_error::kNone);
  ::fcntl(reader, F_SETFL, 0);
  EXPECT_EQ(ReadAll(reader), "down the pipe");
  ::close(reader);
  EXPECT_EQ(fs::status(t.Path("fifo")).type(), fs::file_type::fifo);
}

// A program whose data goes to standard output: its own text reaches
// standard error, the data alone standard output.
TEST(StandardStreams, ReservedStandardOutputCarriesOnlyTheData) {
  GivenPipe out, err;
  // Done in a child because the reservation redirects descriptor 1 for the whole process and has
  // no way back. The child reports through its exit status alone.
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out.fds[1], STDOUT_FILENO);
    ::dup2(err.fds[1], STDERR_FILENO);
    // Must follow the two dup2 calls: it moves whatever descriptor 1 is at this moment, here the
    // pipe out, and then leads 1 to the pipe err.
    ReserveStandardOutputForData();
    ::write(STDOUT_FILENO, "banner ", 7);  // as the console writes
    uint16_t error = 0;
    // The name still says descriptor 1, but StreamNamed answers with StandardOutputFd, so the data
    // goes to the pipe out and not after the banner.
    auto data = OutputFile::Open("/dev/stdout", {}, &error);
    const bool written = data && data->Kind() == OutputKind::StandardOutput && data->Write("data") == 0 &&
                         data->Commit() == 0;
    ::_exit(written ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(out.Drain(), "data");
  EXPECT_EQ(err.Drain(), "banner ");
}

TEST(OpenInput, StandardInputADescriptorOrARegularFile) {
  TempTree t;
  t.Fifo("fifo");
  std::ofstream(t.Path("text")) << "from a file";
  GivenPipe given;
  ASSERT_EQ(::write(given.fds[1], "from a pipe", 11), 11);
  ::close(given.fds[1]);
  given.fds[1] = -1;
  // Standard input is lent to the pipe for one call and put back before any assertion can end the
  // test.
  const int saved_input = ::dup(STDIN_FILENO);
  ::dup2(given.fds[0], STDIN_FILENO);

  uint16_t error = 0;
  DosFile in = OpenInput("-", &error);
  ::dup2(saved_input, STDIN_FILENO);
  ::close(saved_input);
  ASSERT_TRUE(in.IsOpen());
  uint8_t buffer[64];
  // The arguments are evaluated before the string is built, so Read has filled the buffer by the
  // time its bytes are copied.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), in.Read(buffer, &error)), "from a pipe");

  DosFile file = OpenInput(t.Path("text"), &error);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), file.Read(buffer, &error)), "from a file");
  // Input differs from output here: a FIFO may be written by name but not read by name.
  EXPECT_FALSE(OpenInput(t.Path("fifo"), &error).IsOpen()) << "a named pipe is refused at once";
  EXPECT_EQ(error, dos_error::kAccessDenied);
}

TEST(DosFile, APipeIsKeptForASecondReading) {
  GivenPipe given;
  ASSERT_EQ(::write(given.fds[1], "twice", 5), 5);
  ::close(given.fds[1]);
  given.fds[1] = -1;
  uint16_t error = 0;
  // The duplicate gives the file a descriptor of its own, while GivenPipe still closes fds[0].
  DosFile once = DosFile::Rereadable(DosFile::Adopt(::dup(given.fds[0])), &error);
  ASSERT_TRUE(once.IsOpen());
  uint8_t buffer[16];
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), once.Read(buffer, &error)), "twice");
  // A pipe itself cannot seek, so this succeeds only because the bytes were kept somewhere that
  // can.
  EXPECT_EQ(once.Seek(0), dos_error::kNone);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), once.Read(buffer, &error)), "twice");
}

}  // namespace
}  // namespace platform
