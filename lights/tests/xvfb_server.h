#pragma once
// A private X server for one test: Xvfb on a display number it picks itself,
// kept from resetting between clients (so that lock states outlive the
// program that set them), ended when the object goes.

#include <sys/types.h>

#include <string>

namespace lights_testing {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The server's locked Caps, Num and Scroll states as flag-byte bits (40h, 20h, 10h).
unsigned ServerLocks(const std::string& display);
void SetServerLocks(const std::string& display, unsigned lock_bits);
// The auto-repeat delay and interval in milliseconds.
std::pair<unsigned, unsigned> ServerRepeat(const std::string& display);

}  // namespace lights_testing
