/*
 * Probes DOS, the BIOS and resident programs, and records the answers in the system profile or
 * returns them. Interrupt requests fill a Regs, pass through Call or Multiplex, and are judged by
 * the returned registers or by bytes a service left in one shared buffer segment. Start-up runs
 * DetectEarlyEnvironment, then DetectMultitasker, then DetectProcessorAndEnvironment; later
 * queries take what these stored, such as the XMS entry and the EMS flag. Besides the profile, the
 * steps write globals in shared: the separators, the multitasker state, DirectScreen and
 * VideoSegment.
 */
#include "sysinfo/environment_detection.h"

#include <string>

#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"
#include "shared/clock.h"
#include "shared/format.h"
#include "shared/screen_cells.h"
#include "shared/screen_kit.h"
#include "shared/timeslice.h"
#include "sysinfo/disk_cache_detection.h"
#include "sysinfo/processor_detection.h"
#include "sysinfo/version_text.h"

namespace sysinfo {

namespace {

using platform::Regs;
using shared::Multitasker;
namespace memmap = platform::memmap;

// Buffers handed to the services, in the program's own memory.
constexpr uint16_t kBufferSegment = memmap::kProgramBufferSegment;
// These ranges share one segment and must not overlap: the 512-byte sector ends at 03FFh, just
// before the device name.
constexpr uint16_t kCountryBuffer = 0x0000;  // 36 bytes
constexpr uint16_t kVesaBuffer = 0x0100;     // 256 bytes
constexpr uint16_t kDiskBuffer = 0x0200;     // one sector
constexpr uint16_t kDeviceName = 0x0400;     // "EMMXXXX0", 0

// Works on a copy of the registers, so the caller's own set stays as it was and the reply is only
// in the return value.
Regs Call(uint8_t vector, Regs r) {
  platform::TheMachine().Intr(vector, r);
  return r;
}

// Registers not given go in as 0, so a BX still 0 afterwards can be read as "no answer".
Regs Multiplex(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  return Call(0x2F, r);
}

platform::MemoryImage& Memory() { return platform::TheMachine().Memory(); }

// Compares by the view's length, not up to a 0, so signatures containing zero bytes need an
// explicit length.
bool BufferStartsWith(uint16_t offset, std::string_view bytes) {
  for (uint16_t i = 0; i < bytes.size(); ++i) {
    if (Memory().Read8(kBufferSegment, static_cast<uint16_t>(offset + i)) != static_cast<uint8_t>(bytes[i])) return false;
  }
  return true;
}

void FillBuffer(uint16_t offset, std::string_view bytes) {
  for (uint16_t i = 0; i < bytes.size(); ++i) {
    Memory().Write8(kBufferSegment, static_cast<uint16_t>(offset + i), static_cast<uint8_t>(bytes[i]));
  }
}

// A zero byte means the country has no such separator and becomes an empty string, not a
// one-character string holding 0.
std::string OneCharacter(uint8_t c) { return c == 0 ? std::string() : std::string(1, static_cast<char>(c)); }

// DOS function 38h writes its table into the buffer. Each separator is a character followed by a
// 0, hence the offsets 7, 9, 11 and 13; the byte at 16 is the number of currency decimals.
void ReadCountrySettings() {
  Regs r;
  r.ax = 0x3800;
  r.ds = kBufferSegment;
  r.dx = kCountryBuffer;
  Call(0x21, r);
  const platform::MemoryImage& mem = Memory();
  shared::ThousandsSeparator = OneCharacter(mem.Read8(kBufferSegment, kCountryBuffer + 7));
  shared::DecimalSeparator = OneCharacter(mem.Read8(kBufferSegment, kCountryBuffer + 9));
  shared::DateSeparator = OneCharacter(mem.Read8(kBufferSegment, kCountryBuffer + 11));
  shared::TimeSeparator = OneCharacter(mem.Read8(kBufferSegment, kCountryBuffer + 13));
  shared::DecimalDigits = mem.Read8(kBufferSegment, kCountryBuffer + 16);
}

std::string RomText(uint16_t offset, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>(Memory().Read8(memmap::kRomSegment, static_cast<uint16_t>(offset + i)));
  }
  return text;
}

bool IsLeapYear(int year) {
  if (year % 100 == 0) return year % 400 == 0;
  return year % 4 == 0 && year % 4000 != 0;
}

// The version call gets the BX of the installation check, and its reply counts only if BX changed;
// an unanswered call leaves the version at zero.
void DetectMscdex(SystemProfile& profile) {
  const Regs first = Multiplex(0x1100);
  profile.mscdex_present = first.ax == 0x00FF;
  profile.mscdex_version = {};
  if (!profile.mscdex_present) return;
  const Regs version = Multiplex(0x150C, first.bx);
  if (version.bx != first.bx) profile.mscdex_version = {version.bh(), version.bl()};
}

// Looks up the INT 33h vector first, because calling through a null vector would run whatever lies
// at address 0. The driver then confirms itself with FFFFh from its reset.
bool DetectMouse() {
  Regs r;
  r.ax = 0x3533;
  r = Call(0x21, r);
  if (r.es == 0 && r.bx == 0) return false;
  Regs reset;
  return Call(0x33, reset).ax == 0xFFFF;
}

// Returns a null address when there is no driver; XmsFreeKb and XmsVersion test for that before
// making a far call.
FarAddress DetectXmsEntry() {
  if (DosVersion().major < 3 || Multiplex(0x4300).al() != 0x80) return {};
  const Regs r = Multiplex(0x4310);
  return {r.es, r.bx};
}

// A driver must have hooked INT 67h, and its character device must open and answer. The handle is
// closed on every path once the open has succeeded.
bool DetectEms() {
  Regs vector;
  vector.ax = 0x3567;
  vector = Call(0x21, vector);
  if (vector.es == 0 && vector.bx == 0) return false;
  constexpr uint8_t kIret = 0xCF;
  // A vector pointing at a bare IRET is a placeholder that answers nothing.
  if (Memory().Read8(vector.es, vector.bx) == kIret) return false;

  FillBuffer(kDeviceName, std::string_view("EMMXXXX0", 9));  // with its terminating 0
  Regs open;
  open.ax = 0x3D02;
  open.ds = kBufferSegment;
  open.dx = kDeviceName;
  open = Call(0x21, open);
  if (open.carry()) return false;
  const uint16_t handle = open.ax;
  auto ioctl = [handle](uint16_t ax) {
    Regs r;
    r.ax = ax;
    r.bx = handle;
    return Call(0x21, r);
  };
  const VersionPair dos = DosVersion();
  const bool dos_3_10 = dos.major > 3 || (dos.major == 3 && dos.minor >= 10);
  const Regs info = ioctl(0x4400);
  // Bit 7 tells a device from a file, so a disk file that happens to be called EMMXXXX0 is not
  // taken for the driver.
  bool present = !info.carry() && (info.dx & 0x0080) != 0;
  if (present) {
    const Regs status = ioctl(0x4407);
    present = !status.carry() && status.al() != 0;
  }
  // The remote-handle query exists from DOS 3.10 on; on older systems the two earlier checks
  // decide alone. Bit 15 set means the device belongs to another machine.
  if (present && dos_3_10) {
    const Regs remote = ioctl(0x440A);
    present = !remote.carry() && (remote.dx & 0x8000) == 0;
  }
  Regs close;
  close.ax = 0x3E00;
  close.bx = handle;
  Call(0x21, close);
  return present;
}

VersionPair DetectStacker() {
  // Cleared first, so a signature left by an earlier read cannot pass for an answer.
  FillBuffer(kDiskBuffer, std::string_view("\0\0\0\0\0\0\0\0", 8));
  Regs r;
  r.ax = 0xCDCD;
  r.cx = 1;
  r.dx = 0;
  r.ds = kBufferSegment;
  r.bx = kDiskBuffer;
  r = Call(0x25, r);
  const platform::MemoryImage& mem = Memory();
  if (r.ax != 0xCDCD || !BufferStartsWith(kDiskBuffer, std::string_view("\xCD\xCD\x01\x00", 4))) return {};
  const uint16_t offset = mem.Read16(kBufferSegment, kDiskBuffer + 4);
  const uint16_t segment = mem.Read16(kBufferSegment, kDiskBuffer + 6);
  const uint16_t word = mem.Read16(segment, static_cast<uint16_t>(offset + 2));
  // The word is the version times 100: 310 becomes 31000, which splits into 3 and 10.
  const uint32_t v = (static_cast<uint32_t>(word) * 100u) % 65536u;
  return {static_cast<uint8_t>(v / 10000), static_cast<uint8_t>((v % 10000) / 100)};
}

// Takes a multitasker's video buffer when it offers one.
void TakeVideoBuffer(uint16_t segment, SystemProfile& profile) {
  // Segment 0 means nothing was offered, and the current screen segment stays in use.
  if (segment == 0) return;
  shared::VideoSegment = segment;
  profile.screen_segment = segment;
}

// Passes the current video segment in ES; if nobody answers, ES comes back unchanged and the same
// segment is stored again.
void AskShadowBuffer(SystemProfile& profile) {
  Regs r;
  r.set_ah(0xFE);
  r.es = shared::VideoSegment;
  r.di = 0;
  TakeVideoBuffer(Call(0x10, r).es, profile);
}

// The probes run in a fixed order and the first firm answer wins. Windows found through 4680h is
// only provisional: the later probes still run, and one that answers returns its own state
// instead.
Multitasker FindMultitasker(SystemProfile& profile) {
  const VersionPair dos = DosVersion();
  if (dos.major >= 20) {
    // OS/2 reports ten times its major version: 20 with minor 10 is stored as 2 and 10.
    profile.multitasker_version = {static_cast<uint8_t>(dos.major / 10), dos.minor};
    return Multitasker::Os2;
  }
  Multitasker found = Multitasker::None;
  Regs last = Multiplex(0x4680);
  if (last.ax == 0) {
    found = Multitasker::Windows;
  } else {
    last = Multiplex(0x160A);
    if (last.bx != 0) {
      profile.multitasker_version = {last.bh(), last.bl()};
      return Multitasker::Windows;
    }
  }

  // Sets the date with CX and DX spelling "DESQ". Plain DOS rejects that as an invalid date with
  // AL = FFh, so another AL means DESQview took the call.
  Regs dv;
  dv.ax = 0x2B01;
  dv.bx = last.bx;
  dv.cx = 0x4445;  // "DE"
  dv.dx = 0x5351;  // "SQ"
  dv = Call(0x21, dv);
  if (dv.al() != 0xFF) {
    shared::DirectScreen = false;
    AskShadowBuffer(profile);
    profile.multitasker_version = {dv.bh(), dv.bl()};
    return Multitasker::DesqView;
  }

  Regs tv;
  tv.ax = 0x1022;
  tv = Call(0x15, tv);
  if (tv.bx == 1) {
    shared::DirectScreen = false;
    return Multitasker::TaskView;
  }
  // The version bytes arrive the other way round from DESQview's: major in BL, minor in BH.
  if (tv.bx != 0) {
    profile.multitasker_version = {tv.bl(), tv.bh()};
    shared::DirectScreen = false;
    AskShadowBuffer(profile);
    return Multitasker::TopView;
  }

  Regs dd;
  dd.ax = 0xF400;
  dd = Call(0x21, dd);
  if (dd.al() != 0) {
    shared::DirectScreen = false;
    Regs buffer;
    buffer.set_ah(0xFC);
    buffer.set_al(dd.al());
    buffer.es = 0;
    TakeVideoBuffer(Call(0x21, buffer).es, profile);
    return Multitasker::DoubleDos;
  }

  if (Multiplex(0x1680).al() == 0) return Multitasker::Virtual;
  return found;
}

}  // namespace

void DetectEarlyEnvironment(SystemProfile& profile) {
  profile.coprocessor_present = CoprocessorFitted();
  ReadCountrySettings();
  profile.bios_date = BiosDateText(RomText(memmap::kRomDateOffset, 8));
  DetectMscdex(profile);
  profile.mouse_present = DetectMouse();
  profile.xms_entry = DetectXmsEntry();
}

// Clears the version first, since several of the outcomes set none. The state is kept twice, in
// the profile and in shared, and both must agree.
void DetectMultitasker(SystemProfile& profile) {
  profile.multitasker_version = {};
  const Multitasker found = FindMultitasker(profile);
  profile.multitasker_state = static_cast<uint8_t>(found);
  shared::MultitaskerState = profile.multitasker_state;
}

void DetectResidentPrograms(SystemProfile& profile) {
  profile.share_present = Multiplex(0x1000).al() == 0xFF;
  profile.superstor_present = Multiplex(0xF800, 0, 0x4455, 0x0045).al() == 0xFF;
  profile.stacker_version = DetectStacker();
  const Regs dblspace = Multiplex(0x4A11, 0);
  // Both registers are tested: AX must have been cleared and BX must hold the signature.
  profile.doublespace_present = dblspace.ax == 0 && dblspace.bx == 0x444D;
  const uint8_t left_bl = DetectDiskCaches(profile);
  // 4DOS takes BL as the previous multiplex call (the disk caches') left it.
  Regs four_dos;
  four_dos.ax = 0xD44D;
  four_dos.bx = left_bl;
  four_dos = Call(0x2F, four_dos);
  profile.four_dos_version = four_dos.ax == 0x44DD ? VersionPair{four_dos.bl(), four_dos.bh()} : VersionPair{};
  profile.ipx_present = Multiplex(0x7A00).al() == 0xFF;
  profile.ems_present = DetectEms();
}

void DetectProcessorAndEnvironment(SystemProfile& profile) {
  DetectProcessorInto(profile);
  DetectResidentPrograms(profile);
}

// Accepts only real calendar dates. Years 80 to 99 become 19xx and 1 to 79 become 20xx, so
// "02/29/96" passes as a leap day, "02/29/95" gives "Unknown", and 79 fails as 2079 is past the
// 2078 limit.
std::string BiosDateText(std::string_view rom_text) {
  const std::string text(rom_text.substr(0, 8));
  if (text.size() < 8) return "Unknown";
  const int month = shared::TextNum(text.substr(0, 2));
  const int day = shared::TextNum(text.substr(3, 2));
  const int two_digit_year = shared::TextNum(text.substr(6, 2));
  if (two_digit_year == 0) return "Unknown";
  const int year = two_digit_year < 80 ? 2000 + two_digit_year : 1900 + two_digit_year;
  static constexpr int kDaysOfMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || year > 2078 || month < 1 || month > 12) return "Unknown";
  const int length = month == 2 && IsLeapYear(year) ? 29 : kDaysOfMonth[month - 1];
  if (day < 1 || day > length) return "Unknown";
  return text;
}

std::optional<VersionPair> QueryVesa() {
  Regs r;
  r.ax = 0x4F00;
  r.es = kBufferSegment;
  r.di = kVesaBuffer;
  // Clears the signature and version bytes, so that what is read below can only come from this
  // call.
  FillBuffer(kVesaBuffer, std::string_view("\0\0\0\0\0\0", 6));
  r = Call(0x10, r);
  const platform::MemoryImage& mem = Memory();
  if (r.al() != 0x4F || r.ah() != 0x00 || !BufferStartsWith(kVesaBuffer, "VESA")) return std::nullopt;
  // The version word is stored low byte first: 0102h has 2 at offset 4 and 1 at offset 5, giving 1
  // and 2.
  return VersionPair{mem.Read8(kBufferSegment, kVesaBuffer + 5), mem.Read8(kBufferSegment, kVesaBuffer + 4)};
}

VersionPair DosVersion() {
  Regs r;
  r.ax = 0x3000;
  r = Call(0x21, r);
  return {r.al(), r.ah()};
}

std::string OperatingSystemText() {
  const VersionPair dos = DosVersion();
  if (dos.major >= 20) return "OS/2 " + VersionText({static_cast<uint8_t>(dos.major / 10), dos.minor});
  return "DOS  " + VersionText(dos);
}

// Walks the system file table from the far pointer at offset 4 of DOS's list of lists. Each block
// starts with a far pointer to the next and holds its entry count at offset 4; blocks of 5 and 35
// give 40. A next offset of FFFFh marks the last block, whose entries are already added by then.
uint32_t CountFileTableEntries() {
  Regs r;
  r.set_ah(0x52);
  r = Call(0x21, r);
  const platform::MemoryImage& mem = Memory();
  uint16_t offset = mem.Read16(r.es, static_cast<uint16_t>(r.bx + 4));
  uint16_t segment = mem.Read16(r.es, static_cast<uint16_t>(r.bx + 6));
  uint32_t total = 0;
  // A chain that loops would never end; a DOS has far fewer blocks.
  for (int blocks = 0; blocks < 0x10000; ++blocks) {
    total += mem.Read16(segment, static_cast<uint16_t>(offset + 4));
    const uint16_t next_offset = mem.Read16(segment, offset);
    const uint16_t next_segment = mem.Read16(segment, static_cast<uint16_t>(offset + 2));
    if (next_offset == 0xFFFF) break;
    offset = next_offset;
    segment = next_segment;
  }
  return total;
}

bool IsIbmPs2() {
  const uint8_t model_byte = Memory().Read8(memmap::kRomSegment, memmap::kRomModelOffset);
  // Model bytes FDh to FFh are ruled out before the configuration table is asked for.
  if (model_byte > 0xFC) return false;
  Regs r;
  r.set_ah(0xC0);
  r.es = 0;
  r.bx = 0;
  r = Call(0x15, r);
  if ((r.es == 0 && r.bx == 0) || r.carry()) return false;
  const uint8_t model = Memory().Read8(r.es, static_cast<uint16_t>(r.bx + 2));
  const uint8_t submodel = Memory().Read8(r.es, static_cast<uint16_t>(r.bx + 3));
  if (submodel & 0x80) return false;
  // Model FCh is shared with AT-class machines, so the submodel decides: FCh with 4 counts, FCh
  // with 2 does not.
  return model < 0xFC || (model == 0xFC && submodel > 3);
}

std::optional<uint32_t> XmsFreeKb(FarAddress entry) {
  if (entry.IsNull()) return std::nullopt;
  platform::Machine& m = platform::TheMachine();
  Regs version;
  version.set_ah(0x00);
  m.FarCall(entry.segment, entry.offset, version);
  // Function 08h tells at most 65535 kilobytes; an XMS 3 driver tells all
  // of a larger memory through 88h.
  if (version.ax >= 0x0300) {
    Regs r;
    r.set_ah(0x88);
    m.FarCall(entry.segment, entry.offset, r);
    // If 88h reports an error or no free block, the older function below is still tried.
    if (r.bl() == 0 && r.eax() != 0) return r.edx();
  }
  Regs r;
  r.set_ah(0x08);
  m.FarCall(entry.segment, entry.offset, r);
  if (r.ax == 0) return std::nullopt;
  return r.dx;
}

std::optional<VersionPair> XmsVersion(FarAddress entry) {
  if (entry.IsNull()) return std::nullopt;
  Regs r;
  r.set_ah(0x00);
  platform::TheMachine().FarCall(entry.segment, entry.offset, r);
  return VersionPair{static_cast<uint8_t>(shared::BcdValue(r.ah())), static_cast<uint8_t>(shared::BcdValue(r.al()))};
}

// Pages are 16 KB, so 100 free pages give 1600. The product is formed in 32 bits because 4096
// pages already pass 65535.
std::optional<uint32_t> EmsFreeKb(bool ems_present) {
  if (!ems_present) return std::nullopt;
  Regs r;
  r.set_ah(0x42);
  r = Call(0x67, r);
  if (r.ah() != 0) return std::nullopt;
  return static_cast<uint32_t>(r.bx) * 16u;
}

}  // namespace sysinfo
