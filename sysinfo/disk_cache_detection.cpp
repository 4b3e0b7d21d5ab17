/*
 * Looks for a resident disk cache through interrupt 2Fh and turns what it reports into texts for
 * the information screen. DetectDiskCaches tries HyperDisk first and asks the other interface only
 * when that fails. A version that was not found makes ReadDiskCacheStatistics return zeros without
 * a call and DiskCacheBlockOf stop after the name.
 */
#include "sysinfo/disk_cache_detection.h"

#include <string>

#include "platform/machine/machine.h"
#include "shared/format.h"
#include "sysinfo/version_text.h"

namespace sysinfo {

namespace {

using platform::Regs;

constexpr uint8_t kFirstHyperDiskNumber = 0xDF;
constexpr uint8_t kLowestHyperDiskNumber = 0xC0;
constexpr uint16_t kDiskCacheCall = 0x4A10;
constexpr uint16_t kDiskCacheAnswer = 0xBABE;
constexpr uint16_t kDiskCacheKey = 0xEBAB;

Regs Multiplex(Regs r) {
  platform::TheMachine().Intr(0x2F, r);
  return r;
}

Regs HyperDiskCall(uint8_t number) {
  Regs r;
  r.set_ah(number);
  r.set_al(0x00);
  r.bx = 0x4448;  // "HD"
  return Multiplex(r);
}

bool HyperDiskAnswered(const Regs& r) { return r.al() == 0xFF && r.cx == 0x5948; }

Regs DiskCacheQuery() {
  Regs r;
  r.ax = kDiskCacheCall;
  r.bx = 0;
  r.cx = kDiskCacheKey;
  return Multiplex(r);
}

}  // namespace

uint8_t DetectDiskCaches(SystemProfile& profile) {
  profile.hyperdisk_present = false;
  profile.disk_cache_version = {};
  Regs last = HyperDiskCall(kFirstHyperDiskNumber);
  profile.hyperdisk_present = HyperDiskAnswered(last);
  // The counter is wider than 8 bits because a uint8_t could not pass FFh to end the loop. DFh is
  // skipped, having been asked already.
  for (unsigned n = kLowestHyperDiskNumber; n <= 0xFF && !profile.hyperdisk_present; ++n) {
    if (n == kFirstHyperDiskNumber) continue;
    last = HyperDiskCall(static_cast<uint8_t>(n));
    profile.hyperdisk_present = HyperDiskAnswered(last);
  }
  if (profile.hyperdisk_present) return last.bl();
  last = DiskCacheQuery();
  if (last.ax == kDiskCacheAnswer) {
    // BP holds the version in BCD, major number in the high byte: 0620h stands for 6 and 20.
    profile.disk_cache_version = {static_cast<uint8_t>(shared::BcdValue(static_cast<uint8_t>(last.bp >> 8))),
                                  static_cast<uint8_t>(shared::BcdValue(static_cast<uint8_t>(last.bp & 0xFF)))};
  }
  return last.bl();
}

DiskCacheStatistics ReadDiskCacheStatistics(VersionPair version) {
  DiskCacheStatistics s;
  if (!version.Found()) return s;
  Regs first = DiskCacheQuery();
  if (first.ax != kDiskCacheAnswer) return s;
  // Each counter is split over two registers, high word first: DX = 1 and BX = 2 make 65538 hits.
  s.hits = static_cast<uint32_t>(first.dx) << 16 | first.bx;
  s.misses = static_cast<uint32_t>(first.di) << 16 | first.si;
  // The second query starts from the registers of the first answer and replaces only AX and BX.
  // Its AX and DX are counts in units of CX.
  Regs sizes = first;
  sizes.ax = kDiskCacheCall;
  sizes.bx = 4;
  sizes = Multiplex(sizes);
  s.size = static_cast<uint32_t>(sizes.ax) * sizes.cx;
  s.windows = static_cast<uint32_t>(sizes.dx) * sizes.cx;
  return s;
}

DiskCacheBlock DiskCacheBlockOf(const SystemProfile& profile, const DiskCacheStatistics& statistics) {
  DiskCacheBlock block;
  auto add = [&block](uint8_t row, std::string text, uint8_t column = 2) {
    block.texts.push_back({column, row, std::move(text)});
  };
  if (profile.hyperdisk_present) {
    add(17, "HyperDisk");
    block.highlight = true;
    return block;
  }
  add(17, "DiskCache");
  if (!profile.disk_cache_version.Found()) return block;
  block.highlight = true;
  add(17, VersionText(profile.disk_cache_version), 16);
  // The counters are unsigned 32-bit: above the signed range the digits are
  // written out as they are rather than as a negative number.
  auto number = [](uint32_t n) {
    return n <= 0x7FFFFFFFu ? shared::NumTextW(static_cast<int32_t>(n), 11) : shared::PadLeft(std::to_string(n), 11);
  };
  // Exactly one hit and one miss leave out rows 18 to 20.
  const bool one_and_one = statistics.hits == 1 && statistics.misses == 1;
  if (!one_and_one) {
    add(18, "Hits   " + number(statistics.hits));
    add(19, "Misses " + number(statistics.misses));
    const uint64_t lookups = static_cast<uint64_t>(statistics.hits) + statistics.misses;
    // The product is taken in 64 bits, since hits above 42949672 times 100 would overflow 32. 3
    // hits and 1 miss give 300 / 4 = 75; without lookups the row is left out, which avoids a
    // division by zero.
    if (lookups != 0) add(20, "% Hits " + number(static_cast<uint32_t>(statistics.hits * uint64_t{100} / lookups)));
  }
  add(21, "Size   " + number(statistics.size));
  add(22, "Windows" + number(statistics.windows));
  return block;
}

}  // namespace sysinfo
