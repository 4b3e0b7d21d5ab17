#include "sysinfo/processor_speed.h"

#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/type_ahead.h"
#include "shared/clock.h"
#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/window_stack.h"

namespace sysinfo {

namespace {

struct TimingClass {
  platform::TimedInstruction instruction;
  uint32_t cycles;
};
// timing class  timed instruction (20 times)            cycles each
constexpr TimingClass kTimingClasses[] = {
    {platform::TimedInstruction::SignedDivide,   165},  // 1: up to the 80186
    {platform::TimedInstruction::SignedDivide,   25},   // 2: 80286
    {platform::TimedInstruction::BitScanForward, 103},  // 3: 80386
    {platform::TimedInstruction::BitScanForward, 42},   // 4: 80486 and later
};

constexpr int kTimedRepeats = 20;
constexpr int kTimings = 8;
constexpr uint32_t kTenthOfTimerHz = 119318;
constexpr uint8_t kChannel2OneShot = 0xB8;  // channel 2, low then high byte, mode 4, binary
constexpr uint8_t kChannel2Gate = 0x01;
constexpr uint8_t kTimerSpeedTimer = 6;
constexpr uint64_t kNanosPerSecond = 1000000000u;
constexpr uint64_t kThroughputNanos = 5 * kNanosPerSecond;

// blank, eight medium shades, two dark shades, four full blocks
const std::string kThroughputPattern =
    std::string(" ") + std::string(8, '\xB1') + std::string(2, '\xB2') + std::string(4, '\xDB');
constexpr int kPatternLength = 15;
constexpr int kLastPosition = 95;
constexpr uint8_t kThroughputRows = 25;
constexpr int32_t kRefreshHundredths = 2;

uint16_t TimeInstructionTicks(platform::Machine& m, const TimingClass& timing) {
  m.Out(0x43, kChannel2OneShot);
  m.Out(0x61, static_cast<uint8_t>(m.In(0x61) | kChannel2Gate));
  m.Out(0x42, 0);
  m.Out(0x42, 0);
  platform::ExecuteTimedInstruction(m, timing.instruction, kTimedRepeats);
  const uint8_t low = m.In(0x42);
  const uint8_t high = m.In(0x42);
  return static_cast<uint16_t>(0x10000 - (high << 8 | low));
}

}  // namespace

int TimingClassOf(int16_t processor_class) {
  if (processor_class <= 5) return 1;
  if (processor_class == 6) return 2;
  if (processor_class == 7) return 3;
  return 4;
}

uint32_t ClockRateTensOfHz(int timing_class, uint32_t ticks) {
  if (ticks == 0) return 0;
  const uint32_t cycles = kTimingClasses[timing_class - 1].cycles;
  return cycles * kTimedRepeats * kTenthOfTimerHz / ticks;
}

ClockRate ClockRateOfTensOfHz(uint32_t tens_of_hz) {
  uint32_t whole = tens_of_hz / 100000;
  uint32_t hundredths = (tens_of_hz % 100000 + 500) / 1000;
  if (hundredths == 100) {  // 99,500 and up round to the next megahertz
    ++whole;
    hundredths = 0;
  }
  return ClockRate{static_cast<uint16_t>(std::min<uint32_t>(whole, 0xFFFF)), static_cast<uint16_t>(hundredths)};
}

ClockRate MeasureClockRate(int16_t processor_class) {
  platform::Machine& m = platform::TheMachine();
  const int timing_class = TimingClassOf(processor_class);
  // Under DOS the timing runs with interrupts off. A host cannot switch them
  // off, so the least disturbed of a few timings counts (a simulated
  // machine gives the same ticks every time).
  uint16_t ticks = 0xFFFF;
  for (int i = 0; i < kTimings; ++i) ticks = std::min(ticks, TimeInstructionTicks(m, kTimingClasses[timing_class - 1]));
  uint32_t tens_of_hz = ClockRateTensOfHz(timing_class, ticks);
  if (tens_of_hz == 0) tens_of_hz = static_cast<uint32_t>(std::min<uint64_t>(platform::NominalClockHz(m) / 10, 0xFFFFFFFFu));
  return ClockRateOfTensOfHz(tens_of_hz);
}

std::string ClockRateText(int16_t processor_class, ClockRate rate) {
  if (processor_class == -1 || processor_class == 1) return {};
  return shared::NumText(rate.whole_mhz) + shared::DecimalSeparator + shared::NumTextZ(rate.hundredths, 2) + " MHz";
}

uint32_t SpeedIndexOfCount(int16_t processor_class, uint32_t count) {
  const uint64_t index = processor_class < 7 ? count / 5u : static_cast<uint64_t>(count) * 10u / 32u;
  return static_cast<uint32_t>(index);  // at most (2^32 - 1) * 10 / 32
}

uint32_t LoopCountPerSecond(uint32_t count, uint64_t elapsed_ns) {
  if (elapsed_ns == 0) return 0;
  const uint64_t per_second = (static_cast<uint64_t>(count) * kNanosPerSecond + elapsed_ns / 2) / elapsed_ns;
  return static_cast<uint32_t>(std::min<uint64_t>(per_second, 0xFFFFFFFFu));
}

uint32_t MeasureSpeedIndex(int16_t processor_class, uint64_t window_ns) {
  platform::Machine& m = platform::TheMachine();
  uint32_t count = 0;
  const uint64_t start = platform::ProcessorClockNanos(m);
  uint64_t elapsed = 0;
  // The key test is the keyboard's own, which does not give up the time
  // slice as the BIOS key test of a waiting program does: the loop must
  // keep the processor busy for the window.
  while ((elapsed = platform::ProcessorClockNanos(m) - start) < window_ns && !platform::KeyWaiting()) {
    platform::RunSpeedLoopPass(m);
    if (count < 0xFFFFFFFFu) ++count;
  }
  return SpeedIndexOfCount(processor_class, LoopCountPerSecond(count, elapsed));
}

std::string SpeedIndexText(uint32_t index) {
  return shared::NumText(static_cast<int32_t>(index / 10)) + shared::DecimalSeparator +
         shared::NumText(static_cast<int32_t>(index % 10));
}

ThroughputRowWrite ThroughputRowOf(int position) {
  if (position < 16) return {1, kThroughputPattern.substr(static_cast<size_t>(kPatternLength - position)), 1};
  const auto column = static_cast<uint8_t>(position - 15);
  if (position <= 81) return {column, kThroughputPattern, 1};
  const int left = std::max(0, kLastPosition - position);
  std::string text = left > 0 ? kThroughputPattern.substr(0, static_cast<size_t>(left)) : std::string(" ");
  const auto count = static_cast<uint32_t>(text.size());
  return {column, std::move(text), count};
}

uint32_t ScreenThroughputTest() {
  shared::OpenWindow(static_cast<uint8_t>(shared::HalfCols - 39), 1, static_cast<uint8_t>(shared::HalfCols + 40),
                     shared::ScreenRows, 0x07, 0x07, 0, 0, 0x07, "");
  shared::HideCursor();
  platform::Machine& m = platform::TheMachine();
  uint32_t counter = 0;
  int position = 0;
  shared::StampTimer(kTimerSpeedTimer);
  // Five seconds of the processor's clock: the host's own, or the time that
  // a simulated machine's model gives its stores.
  const uint64_t start = platform::ProcessorClockNanos(m);
  int32_t refreshed_at = 0;
  do {
    ++position;
    const ThroughputRowWrite row = ThroughputRowOf(position);
    for (uint8_t j = 1; j <= kThroughputRows; ++j) {
      shared::WriteAt(row.column, j, row.text);
      counter += row.count;
    }
    platform::TimeTextStores(m, kThroughputRows, static_cast<uint32_t>(row.text.size()), shared::SnowWait);
    if (position >= kLastPosition) position = 0;
    // The terminal shows the video buffer only when told; a few frames a
    // second let the user watch the test without slowing it much.
    const int32_t now = shared::ElapsedHundredths(kTimerSpeedTimer);
    if (now - refreshed_at >= kRefreshHundredths) {
      platform::RefreshScreen();
      refreshed_at = now;
    }
  } while (platform::ProcessorClockNanos(m) - start < kThroughputNanos);
  shared::CloseWindow();
  return counter / 5;
}

}  // namespace sysinfo
