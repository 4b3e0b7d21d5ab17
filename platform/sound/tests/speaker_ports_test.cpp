/*
 * Drives SpeakerPorts directly with byte sequences, without a machine or any sound, and checks
 * both directions of its work. One part replays port writes and looks at the resulting output and
 * at whether the last write reported a change. The other loads counts, moves a hand-driven clock
 * and compares the bytes read back. Each table row gets a fresh SpeakerPorts, because access mode,
 * half-written counts and latches carry over from one call to the next.
 */
#include "platform/sound/speaker_ports.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct PortWrite {
  uint16_t port;
  uint8_t value;
};

// A sequence of writes and the output expected after the last of them; the order matters, as the
// same bytes can end in a restart or not.
struct PortCase {
  const char* what;
  std::vector<PortWrite> writes;
  bool sounding;
  uint32_t divisor;
  bool restart_on_last;  // the last write started the wave again
};

// Routes one write to its decoder; a port other than these three would leave `changed` as it was.
void Apply(SpeakerPorts& ports, const PortWrite& w, bool* changed) {
  switch (w.port) {
    case 0x43: *changed = ports.WriteControl(w.value); break;
    case 0x42: *changed = ports.WriteCounter(w.value); break;
    case 0x61: *changed = ports.WritePortB(w.value); break;
  }
}

TEST(SpeakerPorts, DecodesTimerAndGateWrites) {
  // For example, B6h selects low then high access in mode 3, so A8h and 06h make 06A8h = 1704; A6h
  // selects the high byte only, so a single 10h makes 1000h.
  const std::vector<PortCase> cases = {
      {"tone of 700 Hz (divisor 1704 = 06A8h)", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}}, true, 1704, true},
      {"count before gate", {{0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x61, 0x03}}, true, 1704, true},
      {"gate without speaker data is silent", {{0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x61, 0x01}}, false, 1704, false},
      {"speaker data without gate is silent", {{0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x61, 0x02}}, false, 1704, false},
      {"silence clears bits 0 and 1", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x61, 0x00}}, false, 1704, false},
      {"count 0 is 65536", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0x00}, {0x42, 0x00}}, true, 65536, true},
      {"low byte alone waits for the high byte", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}}, false, 0, false},
      {"a command stops the tone until its count", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x43, 0xB6}}, false, 0, false},
      {"low-byte-only access (96h)", {{0x61, 0x03}, {0x43, 0x96}, {0x42, 0x80}}, true, 0x80, true},
      {"high-byte-only access (A6h)", {{0x61, 0x03}, {0x43, 0xA6}, {0x42, 0x10}}, true, 0x1000, true},
      {"mode 4 timing count is silent (B8h)", {{0x61, 0x03}, {0x43, 0xB8}, {0x42, 0x00}, {0x42, 0x00}}, false, 65536, false},
      {"commands for channels 0 and 1 leave channel 2", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x43, 0x36}, {0x43, 0x76}}, true, 1704, false},
      {"a latch command changes nothing", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x43, 0x80}}, true, 1704, false},
      {"a new count while sounding restarts", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x42, 0x00}, {0x42, 0x04}}, true, 1024, true},
      {"the gate rising again restarts", {{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0xA8}, {0x42, 0x06}, {0x61, 0x02}, {0x61, 0x03}}, true, 1704, true},
  };
  for (const auto& c : cases) {
    SpeakerPorts ports;
    bool changed = false;
    // Each write overwrites `changed`, so after the loop it tells about the last write alone.
    for (const auto& w : c.writes) Apply(ports, w, &changed);
    EXPECT_EQ(ports.Output().sounding, c.sounding) << c.what;
    // The divisor column is not compared in silent rows.
    if (c.sounding) {
      EXPECT_EQ(ports.Output().divisor, c.divisor) << c.what;
    }
    // Output() keeps the restart flag of the last change. After a latch command it is still true
    // from the count load, so the flag counts only if the last write itself changed something.
    EXPECT_EQ(changed && ports.Output().restart, c.restart_on_last) << c.what;
  }
}

TEST(SpeakerPorts, PortBReadsBackItsControlBitsOnly) {
  SpeakerPorts ports;
  // F3h masked with 0Fh leaves 03h: the gate and data bits are on, but the count is still 0.
  EXPECT_FALSE(ports.WritePortB(0xF3));  // no count yet: nothing audible changes
  EXPECT_EQ(ports.ReadPortB(), 0x03);
}

TEST(SpeakerPorts, RepeatedSilenceReportsNoChange) {
  SpeakerPorts ports;
  EXPECT_FALSE(ports.WritePortB(0x00));
  ports.WritePortB(0x03);
  ports.WriteControl(0xB6);
  ports.WriteCounter(0xA8);
  // The high byte completes the count, and only now does the tone begin; the low byte before it
  // changed nothing audible.
  EXPECT_TRUE(ports.WriteCounter(0x06));
  EXPECT_TRUE(ports.WritePortB(0x00));
  EXPECT_FALSE(ports.WritePortB(0x00));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(SpeakerPorts, CounterReadsBackTheCountRunningDown) {
  // Starts away from 0, so a count measured from the clock's origin instead of from its load would
  // show.
  uint64_t now = 5000;
  struct Step {
    enum { Control, Load, Pass, Read } op;
    uint32_t value;  // command, count byte, ticks passing, or the byte read
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Mode 0 with 100 loaded and 150 ticks gone gives -50, which is FFCEh in 16 bits: CEh, then FFh.
  // In mode 3, 20 ticks take 40 off 100 and leave 60.
  const std::vector<Case> cases = {
      {"mode 4 from 65536: 1000 ticks later FC18h, low byte first",
       {{Step::Control, 0xB8}, {Step::Load, 0}, {Step::Load, 0}, {Step::Pass, 1000}, {Step::Read, 0x18}, {Step::Read, 0xFC}}},
      {"the low byte's read holds the count for the high byte",
       {{Step::Control, 0xB8}, {Step::Load, 0}, {Step::Load, 0}, {Step::Pass, 0x10}, {Step::Read, 0xF0},
        {Step::Pass, 0x100}, {Step::Read, 0xFF}, {Step::Read, 0xF0}, {Step::Read, 0xFE}}},
      {"a latch command holds the count until it is read",
       {{Step::Control, 0xB0}, {Step::Load, 0x00}, {Step::Load, 0x10}, {Step::Pass, 0x20}, {Step::Control, 0x80},
        {Step::Pass, 0x300}, {Step::Read, 0xE0}, {Step::Read, 0x0F}, {Step::Read, 0xE0}, {Step::Read, 0x0C}}},
      {"mode 0 runs on past zero from FFFFh",
       {{Step::Control, 0xB0}, {Step::Load, 100}, {Step::Load, 0}, {Step::Pass, 150}, {Step::Read, 0xCE}, {Step::Read, 0xFF}}},
      {"mode 2 reloads its count",
       {{Step::Control, 0xB4}, {Step::Load, 100}, {Step::Load, 0}, {Step::Pass, 250}, {Step::Read, 50}, {Step::Read, 0}}},
      {"mode 3 counts down by two per tick",
       {{Step::Control, 0xB6}, {Step::Load, 100}, {Step::Load, 0}, {Step::Pass, 20}, {Step::Read, 60}, {Step::Read, 0}}},
      {"low-byte-only access reads the low byte every time",
       {{Step::Control, 0x98}, {Step::Load, 0x80}, {Step::Pass, 0x10}, {Step::Read, 0x70}, {Step::Read, 0x70}}},
  };
  for (const auto& c : cases) {
    // The clock is captured by reference, so a Pass step moves it for this object; it is not reset
    // between rows, since each load notes its own start.
    SpeakerPorts ports([&] { return now; });
    int read_number = 0;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Step::Control: ports.WriteControl(static_cast<uint8_t>(s.value)); break;
        case Step::Load: ports.WriteCounter(static_cast<uint8_t>(s.value)); break;
        case Step::Pass: now += s.value; break;
        case Step::Read:
          // Numbers the reads within a row, so that a failure names the byte that differs.
          ++read_number;
          EXPECT_EQ(ports.ReadCounter(), s.value) << c.what << ", read " << read_number;
          break;
      }
    }
  }
}

}  // namespace
}  // namespace platform
