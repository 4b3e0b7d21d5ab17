// Every simulated machine through the start-up detections, field by field,
// and the draw-time queries; the host's answers where they are known.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/machine/machine.h"
#include "shared/clock.h"
#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"
#include "sysinfo/detections.h"

namespace sysinfo {
namespace {

struct Detected {
  SystemProfile profile;
  std::string decimal, thousands;
};

// Selects a machine and runs the four detections into one fresh profile. The machine stays
// selected afterwards, so queries that take no profile, such as OperatingSystemText, must be made
// before the next call.
Detected RunStartUpDetections(const char* machine) {
  platform::SelectMachine(machine);
  // These globals outlive a machine: 386-dv-ems leaves DirectScreen off, and the next row,
  // 486-vga-sb, expects it on.
  shared::DirectScreen = true;
  shared::VideoSegment = 0xB800;
  // 255 is the value before detection, so a state found on the previous machine cannot pass for
  // this one's.
  shared::MultitaskerState = 255;
  Detected d;
  DetectEarlyEnvironment(d.profile);
  DetectMultitasker(d.profile);
  DetectProcessorAndEnvironment(d.profile);
  DetectSoundCards(d.profile);
  d.decimal = shared::DecimalSeparator;
  d.thousands = shared::ThousandsSeparator;
  return d;
}

struct ProfileCase {
  const char* machine;
  int16_t processor_class;
  bool coprocessor;
  uint8_t multitasker;
  const char* multitasker_version;  // "" for 0.0
  // In the table, states 3 to 6 go with false and states 0 to 2 with true.
  bool direct_screen;
  const char* os;
  const char* bios_date;
  bool ps2;
};

// machine          class cop   tasker ver     direct  operating system  BIOS date   PS/2
const ProfileCase kProfileCases[] = {
    {"xt-cga",       0,  false, 0, "",     true,  "DOS  3.30",  "11/08/82", false},
    {"xt-mda",       2,  true,  6, "",     false, "DOS  3,30",  "01/10/86", false},
    {"v30-cga",      3,  false, 0, "",     true,  "DOS  3.30",  "06/17/87", false},
    {"80188-cga",    4,  false, 0, "",     true,  "DOS  3.20",  "02/29/88", false},
    {"tandy-80186",  5,  false, 0, "",     true,  "DOS  3.20",  "Unknown",  false},
    {"ps2-mcga",     1,  false, 2, "",     true,  "DOS  4.00",  "12/12/86", true},
    {"at-ega",       6,  false, 5, "1,12", false, "DOS  4,01",  "06/10/85", false},
    {"at-ega-mono",  6,  true,  1, "2,10", true,  "OS/2 2,10",  "02/13/87", true},
    {"386-dv-ems",   7,  true,  3, "2,60", false, "DOS  5,00",  "Unknown",  false},
    {"486-vga-sb",   9,  true,  0, "",     true,  "DOS  6,22",  "07/15/93", false},
    {"486sx-vga",    8,  false, 0, "",     true,  "DOS  6.22",  "02/29/04", false},
    {"pentium-vesa", 10, true,  4, "",     false, "DOS  6,20",  "10/05/95", false},
    {"ppro-win",     10, true,  2, "3.11", true,  "DOS  6.22",  "Unknown",  false},
};

TEST(StartUpDetections, ProcessorMultitaskerAndBiosOfEachMachine) {
  for (const ProfileCase& c : kProfileCases) {
    SCOPED_TRACE(c.machine);
    const Detected d = RunStartUpDetections(c.machine);
    EXPECT_EQ(d.profile.processor_class, c.processor_class);
    EXPECT_EQ(d.profile.coprocessor_present, c.coprocessor);
    EXPECT_EQ(d.profile.multitasker_state, c.multitasker);
    // The state is kept twice, in the profile and in the shared global, and both must agree.
    EXPECT_EQ(shared::MultitaskerState, c.multitasker);
    // A version of 0.0 is turned into the table's empty text: ps2-mcga has state 2 without a
    // version, ppro-win the same state with 3.11.
    EXPECT_EQ(d.profile.multitasker_version.Found() ? VersionText(d.profile.multitasker_version) : "",
              std::string(c.multitasker_version));
    EXPECT_EQ(shared::DirectScreen, c.direct_screen);
    EXPECT_EQ(OperatingSystemText(), c.os);
    EXPECT_EQ(d.profile.bios_date, c.bios_date);
    EXPECT_EQ(IsIbmPs2(), c.ps2);
  }
}

struct DriverCase {
  const char* machine;
  bool share, superstor, doublespace, ipx;
  const char* stacker;  // "" = none
  const char* four_dos;
  // 221 is version 2.21, as 2 * 100 + 21 = 221. The -1 keeps an absent MSCDEX apart from one that
  // is there without a version, as on 486-vga-sb.
  int mscdex;  // -1 absent, 0 present without version, else major*100+minor
  bool mouse;
  std::optional<uint32_t> xms_kb, ems_kb;
  // Separate from ems_kb because pentium-vesa has EMS present and still no figure for the free
  // memory.
  bool ems_present;
};

// machine          SHARE  SStor  DblSp  IPX    Stacker 4DOS    MSCDEX mouse  XMS kb        EMS kb         EMS
const DriverCase kDriverCases[] = {
    {"xt-cga",       false, false, false, false, "",     "",     -1,  false, std::nullopt, std::nullopt, false},
    {"at-ega",       true,  false, false, false, "",     "",     -1,  false, 384,          std::nullopt, false},
    {"386-dv-ems",   true,  false, false, true,  "3,10", "",     221, true,  1024,         3392,         true},
    {"486-vga-sb",   false, false, true,  false, "",     "4,52", 0,   true,  7168,         std::nullopt, false},
    {"pentium-vesa", false, true,  false, true,  "",     "",     223, true,  15360,        std::nullopt, true},
    {"ppro-win",     true,  false, true,  false, "",     "6.60", -1,  false, 98304,        16384,        true},
};

TEST(StartUpDetections, DriversAndMemoryOfEachMachine) {
  for (const DriverCase& c : kDriverCases) {
    SCOPED_TRACE(c.machine);
    const Detected d = RunStartUpDetections(c.machine);
    const SystemProfile& p = d.profile;
    EXPECT_EQ(p.share_present, c.share);
    EXPECT_EQ(p.superstor_present, c.superstor);
    EXPECT_EQ(p.doublespace_present, c.doublespace);
    EXPECT_EQ(p.ipx_present, c.ipx);
    EXPECT_EQ(p.stacker_version.Found() ? VersionText(p.stacker_version) : "", std::string(c.stacker));
    EXPECT_EQ(p.four_dos_version.Found() ? VersionText(p.four_dos_version) : "", std::string(c.four_dos));
    EXPECT_EQ(p.mscdex_present, c.mscdex >= 0);
    // For an absent MSCDEX the presence check is enough; its -1 must not be compared with a
    // version.
    if (c.mscdex >= 0) {
      EXPECT_EQ(p.mscdex_version.major * 100 + p.mscdex_version.minor, c.mscdex);
    }
    EXPECT_EQ(p.mouse_present, c.mouse);
    // The free sizes are asked for here and not kept in the profile, so the machine must still be
    // selected.
    EXPECT_EQ(XmsFreeKb(p.xms_entry), c.xms_kb);
    EXPECT_EQ(p.ems_present, c.ems_present);
    EXPECT_EQ(EmsFreeKb(p.ems_present), c.ems_kb);
  }
}

struct CacheAndSoundCase {
  const char* machine;
  bool hyperdisk;
  // Empty on the HyperDisk machines too: at-ega and ppro-win have hyperdisk set and no cache
  // version.
  const char* cache_version;
  bool fm;
  uint16_t blaster;
  std::optional<VersionPair> vesa;
  uint32_t files;
};

// machine          HyperDisk cache   FM     SB      VESA                     FILES=
const CacheAndSoundCase kCacheAndSoundCases[] = {
    {"xt-cga",       false, "",     false, 0,     std::nullopt,            8},
    {"at-ega",       true,  "",     false, 0,     std::nullopt,            40},
    {"386-dv-ems",   false, "",     true,  0,     std::nullopt,            40},
    {"486-vga-sb",   false, "5,00", true,  0x220, VersionPair{1, 2},       50},
    {"486sx-vga",    false, "4.20", false, 0,     std::nullopt,            30},
    {"pentium-vesa", false, "",     true,  0x240, VersionPair{2, 0},       99},
    {"ppro-win",     true,  "",     true,  0x260, VersionPair{3, 0},       120},
};

TEST(StartUpDetections, CachesSoundCardsVesaAndFileTable) {
  for (const CacheAndSoundCase& c : kCacheAndSoundCases) {
    SCOPED_TRACE(c.machine);
    const Detected d = RunStartUpDetections(c.machine);
    EXPECT_EQ(d.profile.hyperdisk_present, c.hyperdisk);
    EXPECT_EQ(d.profile.disk_cache_version.Found() ? VersionText(d.profile.disk_cache_version) : "",
              std::string(c.cache_version));
    EXPECT_EQ(d.profile.fm_chip_present, c.fm);
    EXPECT_EQ(d.profile.sound_blaster_port, c.blaster);
    // Asked of the selected machine, because the start-up detections are not what fills the VESA
    // version.
    const auto vesa = QueryVesa();
    EXPECT_EQ(vesa.has_value(), c.vesa.has_value());
    // A mismatch in has_value does not stop the test, so both sides are checked before either is
    // dereferenced.
    if (vesa && c.vesa) {
      // Compared as text because VersionPair has no equality operator.
      EXPECT_EQ(VersionText(*vesa), VersionText(*c.vesa));
    }
    EXPECT_EQ(CountFileTableEntries(), c.files);
  }
}

// The separators are globals that the detections overwrite, so the pentium-vesa values must be
// read before at-ega-mono is run.
TEST(StartUpDetections, CountrySettingsReplaceTheFormats) {
  RunStartUpDetections("pentium-vesa");
  EXPECT_EQ(shared::ThousandsSeparator, " ");
  EXPECT_EQ(shared::DecimalSeparator, ",");
  EXPECT_EQ(shared::DateSeparator, ".");
  EXPECT_EQ(shared::DecimalDigits, 0);
  RunStartUpDetections("at-ega-mono");
  EXPECT_EQ(shared::TimeSeparator, ".");
}

// Each call repeats the whole detection and returns its own profile. The 486 is class 9 in the
// processor table, yet its vendor field stays empty.
TEST(StartUpDetections, CpuidVendorAndBrandWhereTheProcessorHasCpuid) {
  EXPECT_EQ(RunStartUpDetections("pentium-vesa").profile.cpu_vendor, "GenuineIntel");
  EXPECT_EQ(RunStartUpDetections("pentium-vesa").profile.cpu_brand, "Intel Pentium 90");
  EXPECT_EQ(RunStartUpDetections("486-vga-sb").profile.cpu_vendor, "");
}

}  // namespace
}  // namespace sysinfo
