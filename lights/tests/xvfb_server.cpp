/*
 * Starts an X server as a child process, learns its display number through a pipe, and reads or
 * sets lock states as an ordinary X client. When no number arrives the display name stays empty,
 * so callers check Running() before they use Display(). The lock and repeat functions share
 * nothing with the server object but that name: each opens its own connection and closes it on
 * return.
 */
#include "lights/tests/xvfb_server.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace lights_testing {

namespace {

constexpr unsigned kCaps = 0x40, kNum = 0x20, kScroll = 0x10;

struct Connection {
  explicit Connection(const std::string& name) {
    int event = 0, error = 0, reason = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    display = XkbOpenDisplay(name.c_str(), &event, &error, &major, &minor, &reason);
  }
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
  Display* display;
};

}  // namespace

XvfbServer::XvfbServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x16",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, a child that fails to start Xvfb holds the last write end; its
  // exit ends the read at once instead of leaving poll to wait 10 seconds.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

unsigned ServerLocks(const std::string& display) {
  Connection c(display);
  if (!c.display) return ~0u;
  XkbStateRec state{};
  XkbGetState(c.display, XkbUseCoreKbd, &state);
  const unsigned num_mask = XkbKeysymToModifiers(c.display, XK_Num_Lock);
  unsigned bits = 0;
  if (state.locked_mods & LockMask) bits |= kCaps;
  // Num Lock's modifier depends on the keymap, and the mask is 0 when none is assigned.
  if (num_mask && (state.locked_mods & num_mask)) bits |= kNum;
  Bool scroll = False;
  XkbGetNamedIndicator(c.display, XInternAtom(c.display, "Scroll Lock", False), nullptr, &scroll, nullptr, nullptr);
  if (scroll) bits |= kScroll;
  return bits;
}

void SetServerLocks(const std::string& display, unsigned lock_bits) {
  Connection c(display);
  if (!c.display) return;
  const unsigned num_mask = XkbKeysymToModifiers(c.display, XK_Num_Lock);
  unsigned values = 0;
  if (lock_bits & kCaps) values |= LockMask;
  if (lock_bits & kNum) values |= num_mask;
  // Locks in the mask but not in the values are released: 40h sets Caps Lock and clears Num Lock.
  XkbLockModifiers(c.display, XkbUseCoreKbd, LockMask | num_mask, values);
  XkbSetNamedIndicator(c.display, XInternAtom(c.display, "Scroll Lock", False), True,
                       (lock_bits & kScroll) ? True : False, False, nullptr);
  // Waits until the server has handled the requests, so the next client sees the new states.
  XSync(c.display, False);
}

std::pair<unsigned, unsigned> ServerRepeat(const std::string& display) {
  Connection c(display);
  unsigned delay = 0, interval = 0;
  if (c.display) XkbGetAutoRepeatRate(c.display, XkbUseCoreKbd, &delay, &interval);
  return {delay, interval};
}

}  // namespace lights_testing
