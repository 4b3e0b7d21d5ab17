// Processor names and correction, the clock-rate arithmetic and measurement,
// the speed index, the throughput test's rows and the cache switch.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/processor/cpu_probe.h"
#include "platform/terminal/type_ahead.h"
#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/startup.h"
#include "sysinfo/detections.h"

namespace sysinfo {
namespace {

// Checks the processor figures at two levels: tables of inputs and results for the pure functions,
// and real measurements against a machine chosen with platform::SelectMachine. The measurements
// act on whichever machine was selected last and take the processor class as an argument instead
// of detecting it, so each row must pair a profile with its own class. The texts also depend on
// the global shared::DecimalSeparator, which a test sets before it compares a formatted number.
TEST(ProcessorNames, EveryClassAndOutside) {
  EXPECT_EQ(ProcessorName(0), "8088");
  EXPECT_EQ(ProcessorName(8), "80486sx");
  EXPECT_EQ(ProcessorName(10), "Pentium");
  EXPECT_EQ(ProcessorName(-1), "Unknown");
  EXPECT_EQ(ProcessorName(11), "Unknown");
}

TEST(ProcessorDetection, CoprocessorCorrectionOnlyTurnsA486IntoA486sx) {
  struct Case { int16_t cls; bool coprocessor; int16_t expected; };
  // Only class 9 without a coprocessor changes, to 8; the neighbouring classes 7 and 10 keep their
  // number even when none is present.
  for (const Case c : {Case{9, false, 8}, Case{9, true, 9}, Case{10, false, 10}, Case{7, false, 7}}) {
    EXPECT_EQ(CorrectForCoprocessor(c.cls, c.coprocessor), c.expected) << c.cls << " " << c.coprocessor;
  }
}

TEST(ProcessorIdentity, MakerAndBrandInLinesOfTheColumn) {
  struct Case { const char* vendor; const char* brand; std::vector<std::string> lines; };
  // Lines hold at most ten characters and break at blanks where they can: "Pentium 90" just fits,
  // while "CPU @ 1.90GHz" needs two. A longer word is split and continued, so the last brand ends
  // in "e x", but a maker's name that is too long is cut and its rest dropped.
  const Case cases[] = {
      {"", "", {}},
      {"AuthenticAMD", "AMD EPYC", {"AMD EPYC"}},  // the brand names the maker: not twice
      {"GenuineIntel", "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz",
       {"Intel(R)", "Core(TM)", "i7-8650U", "CPU @", "1.90GHz"}},
      {"GenuineIntel", "Intel Pentium 90", {"Intel", "Pentium 90"}},
      {"CyrixInstead", "6x86MX PR200", {"Cyrix", "6x86MX", "PR200"}},
      {"UnknownMaker", "Averyveryverylongname x", {"UnknownMak", "Averyveryv", "erylongnam", "e x"}},
  };
  for (const Case& c : cases) {
    SystemProfile p;
    p.cpu_vendor = c.vendor;
    p.cpu_brand = c.brand;
    EXPECT_EQ(ProcessorIdentityLines(p, 10), c.lines) << c.brand;
  }
}

TEST(ClockRate, HundredthsRoundAndCarryIntoTheWholeMegahertz) {
  struct Case { uint32_t tens_of_hz; uint16_t whole, hundredths; };
  // 100000 units make one megahertz and 1000 make a hundredth, rounded half up: 3304499 stays at
  // 33.04, and 3399500 rounds to 100 hundredths, which must appear as 34.00 and not as 33.100.
  const Case cases[] = {
      {3305000, 33, 5}, {3304499, 33, 4}, {3399499, 33, 99}, {3399500, 34, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    const ClockRate r = ClockRateOfTensOfHz(c.tens_of_hz);
    EXPECT_EQ(r.whole_mhz, c.whole) << c.tens_of_hz;
    EXPECT_EQ(r.hundredths, c.hundredths) << c.tens_of_hz;
  }
}

TEST(ClockRate, NoTickIsNoRateRatherThanADivisionByZero) {
  EXPECT_EQ(ClockRateTensOfHz(4, 0), 0u);
  // The timer runs at about 119318 tens of Hz, so 825 ticks for 165 * 20 cycles give 4 * 119318 =
  // 477272, or 4.77 MHz.
  EXPECT_EQ(ClockRateTensOfHz(1, 825), 165u * 20 * 119318 / 825);
}

TEST(ClockRate, EachSimulatedProcessorMeasuresItsOwnClock) {
  struct Case { const char* machine; int16_t cls; double mhz; };
  const Case cases[] = {
      {"xt-cga", 0, 4.77},      {"at-ega", 6, 12.0},   {"386-dv-ems", 7, 33.0},
      {"486-vga-sb", 9, 33.0},  {"pentium-vesa", 10, 90.0}, {"ppro-win", 10, 200.0},
  };
  for (const Case& c : cases) {
    platform::SelectMachine(c.machine);
    const ClockRate r = MeasureClockRate(c.cls);
    const double measured = r.whole_mhz + r.hundredths / 100.0;
    // The timer's resolution: one tick in the count of the fastest.
    EXPECT_NEAR(measured, c.mhz, c.mhz * 0.25) << c.machine;
    // The 200 MHz profile is held only to the 25% band above; the slower ones take enough ticks to
    // be held to 2%.
    if (c.mhz < 100) {
      EXPECT_NEAR(measured, c.mhz, c.mhz * 0.02) << c.machine;
    }
  }
  platform::SelectMachine("xt-cga");
  shared::DecimalSeparator = ".";
  EXPECT_EQ(ClockRateText(0, MeasureClockRate(0)), "4.77 MHz");
  // Without a usable rate the text is empty, not "0.00 MHz".
  EXPECT_EQ(ClockRateText(1, MeasureClockRate(1)), "");
  EXPECT_EQ(ClockRateText(-1, ClockRate{}), "");
}

// Takes the first processor listed. A file that can't be opened and one without such a line both
// give 0, which the caller turns into a skipped test.
double KernelMhz() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("cpu MHz", 0) == 0) return std::stod(line.substr(line.find(':') + 1));
  }
  return 0;
}

TEST(ClockRate, TheHostProcessorOutrunsTheTimerAndShowsItsNominalRate) {
  platform::SelectMachine("host");
  const double kernel_mhz = KernelMhz();
  if (kernel_mhz == 0) GTEST_SKIP() << "the kernel reports no clock rate";
  const ClockRate r = MeasureClockRate(10);
  const double measured = r.whole_mhz + r.hundredths / 100.0;
  // The kernel's figure was read before the measurement, so the two needn't describe the same
  // moment; hence the wide band.
  EXPECT_NEAR(measured, kernel_mhz, kernel_mhz * 0.25);
}

TEST(SpeedIndex, ClassScalesWithoutWrappingOnAFastProcessor) {
  struct Case { int16_t cls; uint32_t count; uint32_t index; };
  // Classes 0 and 6 divide the count by 5, classes 7 and 10 take 5/16 of it, and fractions are
  // dropped: 4 / 5 gives 0. For the largest count the product with 5 no longer fits 32 bits, so
  // the scaling needs a wider intermediate.
  const Case cases[] = {
      {0, 500, 100},          {6, 4, 0},  {7, 32, 10},  {10, 3200, 1000},
      {10, 10000000, 3125000}, {7, 0xFFFFFFFFu, 1342177279}, {0, 0xFFFFFFFFu, 858993459},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeedIndexOfCount(c.cls, c.count), c.index) << c.cls << " " << c.count;
  shared::DecimalSeparator = ",";
  // The index is in tenths, so the last digit goes behind the separator and a single digit gets a
  // leading zero.
  EXPECT_EQ(SpeedIndexText(1234), "123,4");
  EXPECT_EQ(SpeedIndexText(7), "0,7");
  EXPECT_EQ(SpeedIndexText(1342177279), "134217727,9");
}

TEST(SpeedIndex, ACountOfTheWindowIsScaledToASecondAndRounded) {
  struct Case { uint32_t count; uint64_t elapsed_ns; uint32_t per_second; };
  // The result is count * 1000000000 / elapsed_ns: 550 in 25 ms gives 22000. No elapsed time gives
  // 0, and a rate beyond 32 bits stays at the largest value instead of wrapping.
  const Case cases[] = {
      {550, 25000000, 22000},      {2046, 25006667, 81818},  {3, 28285716, 106},
      {1, 3000000000, 0},          {1, 2000000000, 1},  // half a count rounds up
      {7, 0, 0},                   {0xFFFFFFFFu, 1, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(LoopCountPerSecond(c.count, c.elapsed_ns), c.per_second) << c.count;
}

// The figure of the profile's processor model (its clock rate over the
// cycles of one pass), the same on every count, however busy the host is.
TEST(SpeedIndex, EachSimulatedProcessorGivesItsModelsFigureEveryTime) {
  struct Case { const char* machine; int16_t cls; uint32_t tenths; };
  const Case cases[] = {
      {"xt-cga", 0, 21},        {"ps2-mcga", 1, 44},        {"at-ega", 6, 266},       {"386-dv-ems", 7, 3437},
      {"486-vga-sb", 9, 6875},  {"pentium-vesa", 10, 25568}, {"ppro-win", 10, 156250},
  };
  for (const Case& c : cases) {
    platform::SelectMachine(c.machine);
    // Empties the keyboard first, since a waiting key would end the measurement with 0.
    platform::UseScriptedKeys({});
    for (int count = 0; count < 3; ++count) EXPECT_EQ(MeasureSpeedIndex(c.cls), c.tenths) << c.machine << " " << count;
  }
}

TEST(SpeedIndex, AWaitingKeyEndsTheMeasurementAtOnce) {
  platform::SelectMachine("486-vga-sb");
  static const platform::KeyStroke kKey[] = {{0x1F73, 0}};  // 's'
  platform::UseScriptedKeys(kKey);
  // The same machine and class give 6875 when no key waits; an interrupted measurement returns 0,
  // not a partial figure.
  EXPECT_EQ(MeasureSpeedIndex(9), 0);
}

TEST(ScreenThroughput, PatternSlidesInCrossesAndSlidesOut) {
  // Fifteen characters: a blank, eight B1h, two B2h and four DBh. The leading blank clears the
  // cell the pattern has just left as it moves right.
  const std::string pattern = " \xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB2\xB2\xDB\xDB\xDB\xDB";
  struct Case { int position; uint8_t column; std::string text; uint32_t count; };
  // Up to position 15 the pattern's tail grows at column 1; from 16 the column is position - 15.
  // At 81 it covers columns 66 to 80, and from 82 to 94 the text keeps its first 95 - position
  // characters, 13 at 82 and 1 at 94.
  const Case cases[] = {
      {1, 1, "\xDB", 1},
      {15, 1, pattern, 1},
      {16, 1, pattern, 1},
      {81, 66, pattern, 1},
      {82, 67, pattern.substr(0, 13), 13},
      {94, 79, " ", 1},
      {95, 80, " ", 1},
  };
  for (const Case& c : cases) {
    const ThroughputRowWrite w = ThroughputRowOf(c.position);
    EXPECT_EQ(w.column, c.column) << c.position;
    EXPECT_EQ(w.text, c.text) << c.position;
    EXPECT_EQ(w.count, c.count) << c.position;
  }
}

// Five seconds of the XT's processor and snow-free CGA: the same count on
// every run, not the host's.
TEST(ScreenThroughput, ASimulatedMachineWritesAtItsModelsPace) {
  platform::SelectMachine("xt-cga");
  shared::StartUp();
  shared::SetVideo(-1);
  // The expected count holds for writing with the snow wait on, so the test stops here if start-up
  // left it off.
  ASSERT_TRUE(shared::SnowWait);
  EXPECT_EQ(ScreenThroughputTest(), 8155u);
}

TEST(CacheSwitch, SwitchesControlRegister0OfA486AndRefusesElsewhere) {
  platform::Machine& m = platform::SelectMachine("486-vga-sb");
  EXPECT_EQ(CacheOff(9), CacheSwitchResult::Done);
  // Bits 30 and 29 of CR0, cache disable and not write-through, must both be set for off and both
  // clear for on.
  EXPECT_EQ(*platform::ReadControlRegister0(m) & 0x60000000u, 0x60000000u);
  EXPECT_EQ(CacheOn(9), CacheSwitchResult::Done);
  EXPECT_EQ(*platform::ReadControlRegister0(m) & 0x60000000u, 0u);

  platform::SelectMachine("386-dv-ems");
  EXPECT_EQ(CacheOff(7), CacheSwitchResult::NoInternalCache);

  platform::Machine& host = platform::SelectMachine("host");
  // Class 10 isn't refused for lacking a cache as class 7 is; the host fails because its control
  // register can't be read.
  EXPECT_EQ(CacheOn(10), CacheSwitchResult::NotPossible);
  EXPECT_EQ(CacheOff(10), CacheSwitchResult::NotPossible);
  EXPECT_FALSE(platform::ReadControlRegister0(host).has_value());
}

}  // namespace
}  // namespace sysinfo
