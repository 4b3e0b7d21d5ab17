/*
 * Answers the XMS and EMS detection and free-memory calls with figures from the machine's profile;
 * no memory is handed out. For XMS, the multiplex call gives the entry address at which the
 * far-call service is registered. For EMS, a program can find the device name through DOS, the INT
 * 67h vector or the page query. The profile is copied into the handlers at installation, so the
 * figures stay as they were then.
 */
#include "platform/drivers/memory_managers.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/code_page.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

constexpr uint16_t kXmsEntryOffset = 0x0300;
constexpr uint16_t kEmsEntryOffset = 0x0200;
constexpr uint8_t kIretOpcode = 0xCF;
constexpr uint8_t kJumpOpcode = 0xEB;

// Reads pairs of a key and a number, and skips the unit up to the line end. Gives 0 when the file
// cannot be read or the key does not turn up; larger values are capped to 32 bits.
uint32_t HostAvailableKb() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  while (meminfo >> key >> value) {
    if (key == "MemAvailable:") return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFu));
    meminfo.ignore(64, '\n');
  }
  return 0;
}

// The machine's memory managers; the host's XMS driver has the memory the
// system has available.
MemoryManagersProfile ProfileOf(const Machine& machine) {
  MemoryManagersProfile p = machine.Profile().memory_managers;
  // At least 1, because InstallMemoryManagers takes 0 to mean that there is no XMS driver.
  if (machine.IsHost()) p.xms_free_kb = std::max<uint32_t>(HostAvailableKb(), 1);
  return p;
}

void XmsDriver(Regs& r, const MemoryManagersProfile& p) {
  switch (r.ah()) {
    case 0x00:
      r.ax = p.xms_version;
      r.bx = 0;
      break;
    case 0x08:
      // AX holds 16 bits: 100000 KB free is reported as 65535 here, while 88h gives the full
      // figure.
      r.ax = static_cast<uint16_t>(std::min<uint32_t>(p.xms_free_kb, 0xFFFF));
      r.dx = r.ax;
      r.set_bl(0);
      break;
    case 0x88:
      // A driver older than 3.00 refuses the 32-bit query just as it refuses an unknown function.
      if (p.xms_version < 0x0300) {
        r.ax = 0;
        r.set_bl(0x80);  // function not implemented
        break;
      }
      r.set_eax(p.xms_free_kb);
      r.set_edx(p.xms_free_kb);
      r.set_bl(0);
      break;
    default:
      r.ax = 0;
      r.set_bl(0x80);
  }
}

// Open gives out this handle, and close and IOCTL know the device by it.
constexpr uint16_t kEmsDeviceHandle = 5;

void Fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.set_carry(true);
}

// The match is exact, with the closing zero: "emmxxxx0" and "EMMXXXX0.X" both go on to DOS. The
// casts keep the offset within its segment.
bool IsEmsDeviceName(const MemoryImage& mem, uint16_t seg, uint16_t off) {
  constexpr std::string_view kName = "EMMXXXX0";
  for (uint16_t i = 0; i < kName.size(); ++i) {
    if (mem.Read8(seg, static_cast<uint16_t>(off + i)) != static_cast<uint8_t>(kName[i])) return false;
  }
  return mem.Read8(seg, static_cast<uint16_t>(off + kName.size())) == 0;
}

void EmsDeviceIoctl(Regs& r) {
  switch (r.al()) {
    case 0x00: r.dx = 0x0080; break;    // a character device
    case 0x07: r.set_al(0xFF); break;   // ready
    case 0x0A: r.dx = 0x0000; break;    // local
    // Returns at once, so that the carry set by Fail is not cleared below.
    default: return Fail(r, 1);
  }
  r.set_carry(false);
}

// The manager's device EMMXXXX0, chained in front of DOS's open, close and
// IOCTL: what is not for the device goes on to DOS.
void AddEmsDevice(Machine& machine) {
  // A handler returns true when it has answered the call. On false it must have left the registers
  // alone, since DOS then gets the same call.
  auto chain = [&machine](uint8_t ah, auto handle) {
    machine.ChainFunctionService(0x21, ah, [handle](Machine& m, Regs& r, const InterruptService& dos) {
      if (!handle(m, r)) dos(m, r);
    });
  };
  chain(0x3D, [](Machine& m, Regs& r) {
    if (!IsEmsDeviceName(m.Memory(), r.ds, r.dx)) return false;
    r.ax = kEmsDeviceHandle;
    r.set_carry(false);
    return true;
  });
  chain(0x3E, [](Machine&, Regs& r) {
    if (r.bx != kEmsDeviceHandle) return false;
    r.set_carry(false);
    return true;
  });
  chain(0x44, [](Machine&, Regs& r) {
    // A code page query goes on to DOS even if BX happens to equal the device's handle.
    if (IsCodePageQuery(r) || r.bx != kEmsDeviceHandle) return false;
    EmsDeviceIoctl(r);
    return true;
  });
}

}  // namespace

void InstallMemoryManagers(Machine& machine) {
  const MemoryManagersProfile p = ProfileOf(machine);
  if (p.xms_free_kb != 0) {
    machine.SetFunctionService(0x2F, 0x43, [](Machine&, Regs& r) {
      if (r.ax == 0x4300) r.set_al(0x80);
      if (r.ax == 0x4310) {
        r.es = memmap::kDriverSegment;
        r.bx = kXmsEntryOffset;
      }
    });
    machine.SetFarCallService(memmap::kDriverSegment, kXmsEntryOffset, [p](Machine&, Regs& r) { XmsDriver(r, p); });
  }
  MemoryImage& mem = machine.Memory();
  if (p.ems == Ems::None) return;
  AddEmsDevice(machine);
  // The vector lies at 0000:019C (67h * 4), offset first, then segment.
  mem.Write16(0, 0x67 * 4, kEmsEntryOffset);
  mem.Write16(0, 0x67 * 4 + 2, memmap::kDriverSegment);
  // The first byte at the vector's target must not be IRET, which would look like an empty
  // interrupt handler.
  mem.Write8(memmap::kDriverSegment, kEmsEntryOffset, kJumpOpcode);
  static_assert(kJumpOpcode != kIretOpcode);
  machine.SetFunctionService(0x67, 0x42, [p](Machine&, Regs& r) {
    // The device and the vector are still there in this case; only the page query fails, with BX
    // and DX left as they were.
    if (p.ems == Ems::PageQueryFails) {
      r.set_ah(0x80);  // internal error of the manager
      return;
    }
    r.set_ah(0x00);
    r.bx = p.ems_free_pages;
    r.dx = p.ems_total_pages;
  });
}

}  // namespace platform
