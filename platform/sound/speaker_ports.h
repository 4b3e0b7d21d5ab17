#pragma once
// The PC speaker as programs drive it: timer channel 2 (command port 43h,
// counter port 42h) makes a square wave, and port 61h gates it to the
// speaker (bit 0: the channel's gate, bit 1: speaker data on).
//
// SpeakerPorts decodes the port writes into what the speaker sounds; it has
// no I/O and no clock. InstallSpeakerPorts binds it to a machine's ports and
// sends every change to the sound timeline (platform/sound/sound.h).

#include <cstdint>
#include <functional>

#include "platform/machine/machine.h"  // kTimerInputHz

namespace platform {

// What the speaker does from now on.
struct SpeakerOutput {
  bool sounding = false;  // gate and speaker data on, channel 2 in square-wave mode with a count
  uint32_t divisor = 0;   // timer ticks per period, 1 to 65536 (a count of 0 means 65536)
  bool restart = false;   // the wave starts again at the top of its high half
};

// Timer ticks (kTimerInputHz) on some monotonic clock.
using TimerTickSource = std::function<uint64_t()>;

class SpeakerPorts {
 public:
  // `ticks` times the counting that port 42h reads back; without one the
  // counter stands still at its count.
  explicit SpeakerPorts(TimerTickSource ticks = nullptr) : ticks_(std::move(ticks)) {}

  // Each returns true when the speaker's output changed (then Output() says how).
  bool WriteControl(uint8_t value);  // port 43h; only commands for channel 2 act here
  bool WriteCounter(uint8_t value);  // port 42h
  bool WritePortB(uint8_t value);    // port 61h
  uint8_t ReadPortB() const { return port_b_; }

  // Port 42h: the count as it runs down since it was loaded, one byte per
  // read as the access mode says (low then high: the first read latches the
  // count, so the pair belongs together; so does a latch command). Counting
  // does not wait for the gate.
  uint8_t ReadCounter();

  const SpeakerOutput& Output() const { return output_; }

 private:
  enum class Access : uint8_t { Latch = 0, LowOnly = 1, HighOnly = 2, LowThenHigh = 3 };
  bool Update(bool restart);
  uint64_t Ticks() const { return ticks_ ? ticks_() : 0; }
  uint16_t CurrentCount() const;

  TimerTickSource ticks_;
  uint64_t loaded_at_ticks_ = 0;
  bool latched_ = false;       // latched_count_ waits to be read
  bool read_high_next_ = false;
  uint16_t latched_count_ = 0;

  uint8_t port_b_ = 0;
  Access access_ = Access::LowThenHigh;
  uint8_t mode_ = 3;
  bool expect_high_ = false;  // LowThenHigh: the low byte came, the high byte is next
  uint8_t pending_low_ = 0;
  uint32_t count_ = 0;  // 0 until a count is loaded after the last command
  SpeakerOutput output_;
};

// Claims ports 42h, 43h and 61h of `machine` for the speaker; the counter
// runs on the machine's timer clock (Machine::TimerTicks).
void InstallSpeakerPorts(Machine& machine);

}  // namespace platform
