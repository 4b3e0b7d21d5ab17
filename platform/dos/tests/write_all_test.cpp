/*
 * Drives WriteAll over real descriptors into the conditions that cut a write short, and checks how
 * the outcome is turned into a DOS error and a reason. WriteAll returns a WriteOutcome;
 * DosErrorOfWrite maps it, and ReasonLine fetches the text noted for the failure. Signal handlers,
 * the timer and the noted reason belong to the whole process, so the tests restore the handlers
 * and ask for a reason before the next failure.
 */
#include "platform/dos/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "platform/dos/dos_errors.h"
#include "platform/dos/io_failure.h"
#include "platform/dos/tests/reason_line.h"

namespace platform {
namespace {

using testing::ReasonLine;

// Owns both ends. A closed end becomes -1, so a test may close one early and the destructor will
// not close a number that has been reused since.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  ~Pipe() {
    CloseReadEnd();
    CloseWriteEnd();
  }
  int ReadEnd() const { return ends_[0]; }
  int WriteEnd() const { return ends_[1]; }
  void CloseReadEnd() { Close(ends_[0]); }
  void CloseWriteEnd() { Close(ends_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  int ends_[2] = {-1, -1};
};

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  // The pattern repeats every 23 bytes, which divides no power of two, so a lost or doubled block
  // shifts the letters: byte 4096 is 'c', not 'a', as 4096 % 23 is 2.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

TEST(WriteAll, GoesOnAfterSignalsAndPartialWrites) {
  // A timer interrupts the writer every millisecond while a slow reader keeps
  // the pipe full: writes end early with part of the bytes, or with EINTR.
  struct sigaction tick {}, saved {};
  // An empty handler is needed: an ignored signal would not interrupt the write, and the default
  // action would end the process.
  tick.sa_handler = [](int) {};
  sigemptyset(&tick.sa_mask);
  tick.sa_flags = 0;  // no SA_RESTART: the kernel gives the interruption back
  ASSERT_EQ(sigaction(SIGALRM, &tick, &saved), 0);
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);

  Pipe pipe;
  const std::string bytes = Pattern(size_t{1} << 20);
  std::string received;
  // The reader is started with the signal blocked, so that only the writer gets it.
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  std::thread reader([&] {
    char chunk[1 << 16];
    for (;;) {
      ::usleep(2000);
      const ssize_t n = ::read(pipe.ReadEnd(), chunk, sizeof chunk);
      // read gives 0 once the write end is closed and the pipe is empty.
      if (n <= 0) break;
      received.append(chunk, static_cast<size_t>(n));
    }
  });
  pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
  itimerval every_ms{{0, 1000}, {0, 1000}};
  setitimer(ITIMER_REAL, &every_ms, nullptr);
  const WriteOutcome outcome = WriteAll(pipe.WriteEnd(), bytes);
  // A zero value stops the timer. This has to come before the old handler is restored, since a
  // late SIGALRM could then end the process.
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  // Must come before the join: the reader waits for the end of the pipe, which does not come while
  // this end is open.
  pipe.CloseWriteEnd();
  reader.join();
  sigaction(SIGALRM, &saved, nullptr);

  EXPECT_TRUE(outcome.Complete()) << "errno " << outcome.err;
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(received == bytes);
}

TEST(WriteAll, StopsAtTheFirstFailureWithItsErrnoAndDosError) {
  struct sigaction ignore {}, saved {};
  // Writing to a pipe without a reader would otherwise kill the process by SIGPIPE before EPIPE
  // could be returned.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  Pipe no_reader;
  no_reader.CloseReadEnd();
  Pipe non_blocking;
  ::fcntl(non_blocking.WriteEnd(), F_SETFL, O_NONBLOCK);
  struct Case {
    const char* what;
    // Opens or duplicates a descriptor for each case, so the loop can close it while Pipe keeps
    // its own. A duplicate shares the O_NONBLOCK flag set above.
    std::function<int()> fd;
    int err;
    uint16_t dos_error;
    const char* reason;
  } cases[] = {
      {"a full disk", [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }, ENOSPC, dos_error::kDiskFull,
       "No space left on device"},
      {"a pipe without a reader", [&] { return ::dup(no_reader.WriteEnd()); }, EPIPE, dos_error::kGeneralFailure,
       "Broken pipe"},
      // A full pipe that may not wait: not tried again, whatever part went.
      {"a full non-blocking pipe", [&] { return ::dup(non_blocking.WriteEnd()); }, EAGAIN,
       dos_error::kGeneralFailure, "Resource temporarily unavailable"},
      {"a closed descriptor", [] { return -1; }, EBADF, dos_error::kInvalidHandle, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    const int fd = c.fd();
    // 1 MiB is more than a pipe holds by default, so the non-blocking case fills it and then gets
    // EAGAIN.
    const WriteOutcome outcome = WriteAll(fd, Pattern(size_t{1} << 20));
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(outcome.err, c.err) << c.what;
    EXPECT_FALSE(outcome.Complete()) << c.what;
    EXPECT_EQ(DosErrorOfWrite(outcome, false), c.dos_error) << c.what;
    EXPECT_EQ(ReasonLine("F"), std::string(ProgramName()) + ": F: " + c.reason) << c.what;
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

TEST(WriteAll, AWriteThatTakesNothingIsADiskFullNotedOnlyWhenAsked) {
  // No errno goes with this outcome: the write succeeded but took no bytes.
  const WriteOutcome took_nothing{.took_nothing = true};
  NoteFailure("an earlier reason");
  EXPECT_EQ(DosErrorOfWrite(took_nothing, false), dos_error::kDiskFull);
  // With false the error is mapped but the reason noted before stays; with true, below, it is
  // replaced by the full disk.
  EXPECT_EQ(ReasonLine("F"), std::string(ProgramName()) + ": F: an earlier reason");
  EXPECT_EQ(DosErrorOfWrite(took_nothing, true), dos_error::kDiskFull);
  EXPECT_EQ(ReasonLine("F"), std::string(ProgramName()) + ": F: the disk is full");
  EXPECT_EQ(DosErrorOfWrite(WriteOutcome{}, true), dos_error::kNone);
}

}  // namespace
}  // namespace platform
