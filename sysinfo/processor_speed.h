#pragma once
// How fast the machine is: the clock rate from the time a known instruction
// takes on timer channel 2, a speed index from an arithmetic loop, and the
// screen throughput test (characters written per second).

#include <cstdint>
#include <string>

namespace sysinfo {

struct ClockRate {
  uint16_t whole_mhz = 0;
  uint16_t hundredths = 0;  // 0..99
};

// Timing class 1..4 of a processor class.
int TimingClassOf(int16_t processor_class);

// The rate that `ticks` of the timer give for 20 timed instructions of the
// timing class, in 10 Hz steps; 0 when no tick passed (a processor too fast
// for the timer).
uint32_t ClockRateTensOfHz(int timing_class, uint32_t ticks);
// Splits a rate in 10 Hz steps; hundredths rounded, 100 carried into the
// whole megahertz.
ClockRate ClockRateOfTensOfHz(uint32_t tens_of_hz);

// Times the instruction on channel 2. When the processor outruns the timer
// (no tick), the machine's nominal rate stands in.
ClockRate MeasureClockRate(int16_t processor_class);

// "33,05 MHz" by the decimal separator; empty for classes -1 and 1 (as the
// information screen leaves the line).
std::string ClockRateText(int16_t processor_class, ClockRate rate);

// The index in tenths for a loop count per second. 32-bit: a modern
// processor runs the loop far more often than a 16-bit index could count.
uint32_t SpeedIndexOfCount(int16_t processor_class, uint32_t count);
// A count over `elapsed_ns` as the count of a whole second, rounded.
uint32_t LoopCountPerSecond(uint32_t count, uint64_t elapsed_ns);

// How long the loop is counted. The figure is the count of a second, as
// the loop ran for one whole second on the PC; counting a short window and
// scaling it gives the same figure without keeping a core busy.
inline constexpr uint64_t kSpeedIndexWindowNs = 25000000;
// Runs the loop for `window_ns` of the processor's clock, or until a key is
// waiting, and gives the index of the count scaled to one second.
uint32_t MeasureSpeedIndex(int16_t processor_class, uint64_t window_ns = kSpeedIndexWindowNs);
// "123,4" by the decimal separator.
std::string SpeedIndexText(uint32_t index);

// What one pass of the throughput test writes in one row: the column, the
// text and what it adds to the counter; `position` is 1..95.
struct ThroughputRowWrite {
  uint8_t column;
  std::string text;
  uint32_t count;
};
ThroughputRowWrite ThroughputRowOf(int position);

// Opens its own window over the 80 centre columns, slides the pattern
// across every row for five seconds of the processor's clock, closes the
// window and returns the count per second.
uint32_t ScreenThroughputTest();

}  // namespace sysinfo
