// on-terminal COMMAND [ARG...]: runs a command with a pseudo-terminal as its
// standard input and output, reads (and drops) all it writes and types
// nothing, so that a walker on a terminal runs to its end; exits with the
// command's code. The benchmarks' stand-in for a terminal window.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) continue;
    if (got < 0 && errno == EINTR) continue;
    break;  // EIO: the command has ended
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
