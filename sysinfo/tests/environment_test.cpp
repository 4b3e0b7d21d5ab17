// The environment checks at their edges (answers that a profile alone does
// not give are installed over a simulated machine's services), the BIOS
// date rule, the disk cache block, the FM tone and the tone test, and the
// host's truthful answers.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/machine.h"
#include "shared/format.h"
#include "shared/key_reader.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"
#include "sysinfo/detections.h"

namespace sysinfo {
namespace {

using platform::Machine;
using platform::Regs;

// Runs the detections on whatever machine is selected and selects none itself, so a test can
// install its own services first.
SystemProfile DetectAll() {
  shared::DirectScreen = true;
  shared::VideoSegment = 0xB800;
  SystemProfile p;
  DetectEarlyEnvironment(p);
  DetectMultitasker(p);
  DetectProcessorAndEnvironment(p);
  DetectSoundCards(p);
  return p;
}

// Leap years and month lengths count: 02/29/96 stays, 02/29/97 and 04/31/91 do not. The calendar
// dates 01/01/00 and 12/31/79 are refused as well, while 12/31/78 passes.
TEST(BiosDate, ValidDatesStayAndOthersAreUnknown) {
  struct Case { const char* rom; const char* shown; };
  const Case cases[] = {
      {"06/10/85", "06/10/85"}, {"02/29/96", "02/29/96"}, {"02/29/04", "02/29/04"},
      {"02/29/97", "Unknown"},  {"04/31/91", "Unknown"},  {"13/01/90", "Unknown"},
      {"00/10/90", "Unknown"},  {"01/01/00", "Unknown"},  {"12/31/79", "Unknown"},  {"12/31/78", "12/31/78"},
      {"\0\0\0\0\0\0\0\0", "Unknown"},
  };
  // The length 8 is given because the last row is eight zero bytes, which would end a plain C
  // string at once.
  for (const Case& c : cases) EXPECT_EQ(BiosDateText(std::string(c.rom, 8)), c.shown) << c.rom;
}

TEST(Multitasker, AnswerToALaterTestReplacesWindowsFoundWithoutVersion) {
  Machine& m = platform::SelectMachine("ps2-mcga");
  EXPECT_EQ(DetectAll().multitasker_state, 2);
  // AX=1680h is the call that gives up a time slice, and AL=0 says it is supported. The handler
  // leaves the registers of other 16xxh calls unchanged.
  m.SetFunctionService(0x2F, 0x16, [](Machine&, Regs& r) {
    if (r.ax == 0x1680) r.set_al(0);
  });
  const SystemProfile p = DetectAll();
  EXPECT_EQ(p.multitasker_state, 7);
  EXPECT_FALSE(p.multitasker_version.Found());
}

TEST(Multitasker, ShadowBufferBecomesTheScreenSegment) {
  Machine& m = platform::SelectMachine("386-dv-ems");
  // Answers the video buffer query with a segment in ES, which has to reach both the profile and
  // the shared global.
  m.SetFunctionService(0x10, 0xFE, [](Machine&, Regs& r) { r.es = 0x2345; });
  SystemProfile p = DetectAll();
  EXPECT_EQ(p.screen_segment, 0x2345);
  EXPECT_EQ(shared::VideoSegment, 0x2345);
  EXPECT_FALSE(shared::DirectScreen);
  shared::VideoSegment = 0xB800;
  shared::DirectScreen = true;
}

TEST(ResidentPrograms, StackerWithoutItsSignatureIsNotThere) {
  Machine& m = platform::SelectMachine("386-dv-ems");
  // Carry clear reports a successful disk read, so only the bytes in the buffer at DS:BX can tell
  // the detection that Stacker is not there.
  m.SetInterruptService(0x25, [](Machine& mm, Regs& r) {
    mm.Memory().Write8(r.ds, r.bx, 0xCD);  // half a signature
    r.set_carry(false);
  });
  EXPECT_FALSE(DetectAll().stacker_version.Found());
}

TEST(ResidentPrograms, MscdexWithoutAVersionAnswerAndWithOne) {
  Machine& m = platform::SelectMachine("486-vga-sb");
  SystemProfile p = DetectAll();
  EXPECT_TRUE(p.mscdex_present);
  EXPECT_FALSE(p.mscdex_version.Found());
  // BH is the major and BL the minor version in binary: 0216h is 2 and 16h = 22, so 2.22.
  m.SetFunctionService(0x2F, 0x15, [](Machine&, Regs& r) {
    if (r.ax == 0x150C) r.bx = 0x0216;
  });
  p = DetectAll();
  EXPECT_EQ(VersionText(p.mscdex_version), shared::NumText(2) + shared::DecimalSeparator + "22");
}

TEST(DiskCache, HyperDiskHidesADiskCacheThatIsAlsoThere) {
  Machine& m = platform::SelectMachine("ppro-win");
  int disk_cache_calls = 0;
  // Counts the DiskCache queries with AX=4A10h; the expected 0 shows that finding HyperDisk skips
  // the question, not merely its answer.
  m.SetFunctionService(0x2F, 0x4A, [&disk_cache_calls](Machine&, Regs& r) {
    if (r.ax == 0x4A10) ++disk_cache_calls;
  });
  EXPECT_TRUE(DetectAll().hyperdisk_present);
  EXPECT_EQ(disk_cache_calls, 0);
}

TEST(DiskCache, BlockOfTheInformationScreen) {
  // The version is formatted with this global, which an earlier machine may have left as a comma;
  // the table expects 5.00.
  shared::DecimalSeparator = ".";
  SystemProfile hyper;
  hyper.hyperdisk_present = true;
  SystemProfile none;
  SystemProfile cache;
  cache.disk_cache_version = {5, 0};
  struct Case {
    const char* name;
    const SystemProfile* profile;
    DiskCacheStatistics statistics;
    bool highlight;
    std::vector<std::string> lines;  // "column,row:text"
  };
  // 750 hits and 250 misses give 750 * 100 / 1000 = 75 %. One hit and one miss leave out rows 18
  // to 20, while no lookups drop only the percentage, whose divisor would be 0. 3000000000 hits
  // pass the signed 32-bit limit, and a hundred times that does not fit 32 bits at all.
  const Case cases[] = {
      {"HyperDisk", &hyper, {}, true, {"2,17:HyperDisk"}},
      {"no cache", &none, {}, false, {"2,17:DiskCache"}},
      {"statistics", &cache, {750, 250, 2097152, 1048576}, true,
       {"2,17:DiskCache", "16,17:5.00", "2,18:Hits           750", "2,19:Misses         250",
        "2,20:% Hits          75", "2,21:Size       2097152", "2,22:Windows    1048576"}},
      {"one hit and one miss", &cache, {1, 1, 10, 20}, true,
       {"2,17:DiskCache", "16,17:5.00", "2,21:Size            10", "2,22:Windows         20"}},
      {"counters beyond the signed range", &cache, {3000000000u, 1000000000u, 0, 0}, true,
       {"2,17:DiskCache", "16,17:5.00", "2,18:Hits    3000000000", "2,19:Misses  1000000000",
        "2,20:% Hits          75", "2,21:Size             0", "2,22:Windows          0"}},
      {"no lookups", &cache, {0, 0, 0, 0}, true,
       {"2,17:DiskCache", "16,17:5.00", "2,18:Hits             0", "2,19:Misses           0",
        "2,21:Size             0", "2,22:Windows          0"}},
  };
  for (const Case& c : cases) {
    const DiskCacheBlock block = DiskCacheBlockOf(*c.profile, c.statistics);
    std::vector<std::string> lines;
    for (const ScreenText& t : block.texts) {
      lines.push_back(std::to_string(t.column) + "," + std::to_string(t.row) + ":" + t.text);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(block.highlight, c.highlight) << c.name;
  }
}

TEST(DiskCache, StatisticsFromTheCacheOfAMachine) {
  platform::SelectMachine("486-vga-sb");
  const SystemProfile p = DetectAll();
  const DiskCacheStatistics s = ReadDiskCacheStatistics(p.disk_cache_version);
  EXPECT_EQ(s.hits, 81234u);
  EXPECT_EQ(s.misses, 4321u);
  EXPECT_EQ(s.size, 256u * 8192u);
  EXPECT_EQ(s.windows, 128u * 8192u);
  EXPECT_EQ(ReadDiskCacheStatistics({}).size, 0u);
}

TEST(FmTone, BlocksAndFNumbers) {
  struct Case { int32_t hz; uint8_t block; uint16_t f_number; };
  // 0 and 9000 are clamped to 1 and 6243. From 64 to 65 Hz the block steps up and the F-number
  // falls by about half, 671 to 341, as each block doubles the pitch.
  const Case cases[] = {
      {0, 1, 10}, {1, 1, 10}, {64, 1, 671}, {65, 2, 341}, {440, 4, 577}, {6243, 7, 1023}, {9000, 7, 1023},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FmBlockOf(c.hz), c.block) << c.hz;
    EXPECT_EQ(FmFNumberOf(c.hz), c.f_number) << c.hz;
  }
}

TEST(FmTone, KeysChannelNineOnAndOff) {
  Machine& m = platform::SelectMachine("486-vga-sb");
  std::vector<std::pair<uint8_t, uint8_t>> writes;
  // The select handler stores the register number here and the data handler pairs it with the
  // value. Shared ownership keeps it alive as long as either handler.
  auto selected = std::make_shared<uint8_t>(0);
  m.SetPort(0x388, [](Machine&, uint16_t) -> uint8_t { return 0; },
            [selected](Machine&, uint16_t, uint8_t v) { *selected = v; });
  m.SetPort(0x389, nullptr, [&writes, selected](Machine&, uint16_t, uint8_t v) { writes.emplace_back(*selected, v); });
  SoundPlay(true, 64);
  ASSERT_GE(writes.size(), 2u);
  // 1695 is 069Fh, so A8h gets 9Fh and B8h gets 06h | 20h = 26h.
  const uint16_t w = 671 + 1 * 1024;
  EXPECT_EQ(writes[writes.size() - 2], std::make_pair(uint8_t{0xA8}, static_cast<uint8_t>(w & 0xFF)));
  EXPECT_EQ(writes.back(), std::make_pair(uint8_t{0xB8}, static_cast<uint8_t>((w >> 8) | 0x20)));
  writes.clear();
  // The cleared list must stay empty: 7FFFh neither starts a tone nor stops the one playing.
  SoundPlay(true, 0x7FFF);
  EXPECT_TRUE(writes.empty());
  SoundSilence(true);
  EXPECT_EQ(writes.back(), std::make_pair(uint8_t{0xB8}, uint8_t{0x00}));
}

TEST(SoundTest, FrequencyWrapsAtBothEnds) {
  struct Case { int32_t hz; uint16_t key; int32_t next; };
  // Up from 6243 goes to 0 and Down from 0 goes to 6243; keys other than these two leave the
  // frequency alone.
  const Case cases[] = {
      {440, shared::key::kUp, 441}, {440, shared::key::kDown, 439}, {0, shared::key::kDown, 6243},
      {6243, shared::key::kUp, 0},  {440, 'x', 440},                {440, shared::key::kLeft, 440},
  };
  for (const Case& c : cases) EXPECT_EQ(NextTestFrequency(c.hz, c.key), c.next) << c.hz << " " << c.key;
}

// Returns the value of the first line that begins with the key, or an empty string when the file
// or the field is missing.
std::string CpuinfoField(const std::string& key) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind(key, 0) == 0) {
      auto value = line.substr(line.find(':') + 1);
      return value.substr(value.find_first_not_of(' '));
    }
  }
  return {};
}

TEST(Host, AnswersAboutThisMachine) {
  platform::SelectMachine("host");
  const SystemProfile p = DetectAll();
#if defined(__x86_64__)
  EXPECT_EQ(p.processor_class, 10);
  const std::string vendor = CpuinfoField("vendor_id");
  if (!vendor.empty()) {
    EXPECT_EQ(p.cpu_vendor, vendor);
  }
#endif
  EXPECT_EQ(p.multitasker_state, 7);  // a virtual machine: the cache switch refuses
  EXPECT_TRUE(shared::DirectScreen);
  const auto xms = XmsFreeKb(p.xms_entry);
  ASSERT_TRUE(xms.has_value());
  // 0xFFFF / 4 is 16383, so at least 16384 KB must be free.
  EXPECT_GT(*xms, 0xFFFFu / 4);  // more than a DOS machine's 16 MB, as Linux has
  EXPECT_FALSE(p.ems_present);
  EXPECT_FALSE(p.fm_chip_present);
  EXPECT_EQ(p.sound_blaster_port, 0);
  EXPECT_FALSE(p.stacker_version.Found());
  EXPECT_FALSE(p.hyperdisk_present);
  EXPECT_FALSE(IsIbmPs2());
  EXPECT_EQ(OperatingSystemText(), "DOS  5" + shared::DecimalSeparator + "00");
  // DetectAll does not reset this global, so the host's state 7 would carry over.
  shared::MultitaskerState = 255;
}

}  // namespace
}  // namespace sysinfo
