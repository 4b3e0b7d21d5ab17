#include "platform/dos/dos_services.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/resource.h>

#include <algorithm>
#include <string_view>

#include "platform/dos/code_page.h"
#include "platform/machine/bios_data_area.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {

// The machine's DOS; the host's country settings come from the locale and
// its file table from the open-file limit.
DosProfile ProfileOf(const Machine& machine) {
  DosProfile p = machine.Profile().dos;
  if (!machine.IsHost()) return p;
  p.country = CountrySettingsOfLocale("");
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    p.file_table_entries = static_cast<uint32_t>(std::min<rlim_t>(limit.rlim_cur, 0x7FFFFFFF));
  }
  return p;
}

constexpr uint16_t kListOfListsOffset = 0x0026;
constexpr uint16_t kFirstBlockEntries = 5;  // DOS's own first block
constexpr uint16_t kStackerDataOffset = 0x0100;

// The list of lists and the chain of file table blocks: headers only, one
// after the other, since nothing reads the entries themselves.
void BuildFileTables(MemoryImage& mem, uint32_t entries) {
  using memmap::kDosDataSegment;
  using memmap::kFileTableSegment;
  // A far pointer to the first block: offset word, then segment word.
  mem.Write16(kDosDataSegment, kListOfListsOffset + 4, 0x0000);
  mem.Write16(kDosDataSegment, kListOfListsOffset + 6, kFileTableSegment);
  uint16_t offset = 0;
  uint32_t left = entries;
  // For 20 files the first header, at offset 0, counts 5 and points to offset 6, where the second
  // counts 15 and ends the chain. Zero files still give one header, with count 0.
  for (bool first = true;; first = false) {
    const uint32_t limit = first ? kFirstBlockEntries : 0xFFFF;
    const auto count = static_cast<uint16_t>(std::min(left, limit));
    left -= count;
    const auto next = static_cast<uint16_t>(offset + 6);
    // Headers are 6 bytes long. Stopping at FFF0h keeps the offset from wrapping onto the first
    // header, so the chain has at most 10920 of them, and entries still left are not counted.
    const bool last = left == 0 || next >= 0xFFF0;
    // Offset FFFFh marks the last block; the segment word is written all the same.
    mem.Write16(kFileTableSegment, offset, last ? 0xFFFF : next);
    mem.Write16(kFileTableSegment, offset + 2, kFileTableSegment);
    mem.Write16(kFileTableSegment, offset + 4, count);
    if (last) return;
    offset = next;
  }
}

void WriteCountry(MemoryImage& mem, uint16_t seg, uint16_t off, const CountrySettings& c) {
  // The caller's buffer must hold 36 bytes. Clearing them first puts a zero after each separator
  // below, which makes it a one-character string, and leaves the other fields 0.
  for (uint16_t i = 0; i < 36; ++i) mem.Write8(seg, static_cast<uint16_t>(off + i), 0);
  mem.Write8(seg, off + 7, static_cast<uint8_t>(c.thousands));
  mem.Write8(seg, off + 9, static_cast<uint8_t>(c.decimal));
  mem.Write8(seg, off + 11, static_cast<uint8_t>(c.date));
  mem.Write8(seg, off + 13, static_cast<uint8_t>(c.time));
  mem.Write8(seg, off + 16, c.currency_decimals);
}

void Fail(Regs& r, uint16_t error) {
  r.ax = error;
  r.set_carry(true);
}

void DeviceIoctl(Machine& m, Regs& r) {
  // A true result means the query was answered, and the registers must then stay as they are.
  if (AnswerCodePageQuery(m, r)) return;
  Fail(r, 6);  // invalid handle: no device of DOS's own
}

void AbsoluteDiskRead(Machine& m, Regs& r, uint16_t stacker_hundredths) {
  // Only a profile with Stacker answers, and only this exact register pattern; any other read
  // fails.
  if (stacker_hundredths == 0 || r.ax != 0xCDCD || r.cx != 1 || r.dx != 0) return Fail(r, 0x0201);
  MemoryImage& mem = m.Memory();
  const uint8_t signature[] = {0xCD, 0xCD, 0x01, 0x00};
  for (uint16_t i = 0; i < 4; ++i) mem.Write8(r.ds, static_cast<uint16_t>(r.bx + i), signature[i]);
  // The caller's buffer gets a far pointer after the signature, offset at +4 and segment at +6.
  // Following it and reading the word at +2 gives the profile's Stacker number, 310 for
  // "386-dv-ems".
  mem.Write16(r.ds, r.bx + 4, kStackerDataOffset);
  mem.Write16(r.ds, r.bx + 6, memmap::kDriverSegment);
  mem.Write16(memmap::kDriverSegment, kStackerDataOffset + 2, stacker_hundredths);
  r.set_carry(false);
}

// Country fields hold one byte, so only a single ASCII character passes through. Null, empty and
// other longer texts give the fallback.
char SingleByte(const char* text, char fallback) {
  if (text == nullptr || text[0] == '\0') return fallback;
  if (text[1] == '\0' && static_cast<unsigned char>(text[0]) < 0x80) return text[0];
  // U+00A0 and U+202F, the no-break blanks that group digits in many locales.
  const std::string_view s(text);
  if (s == "\xC2\xA0" || s == "\xE2\x80\xAF") return ' ';
  return fallback;
}

// The first separator of a strftime format ("%d.%m.%Y" gives '.').
char FormatSeparator(const char* format, char fallback) {
  if (format == nullptr) return fallback;
  for (const char* p = format; *p; ++p) {
    if (*p == '%') {
      // A lone "%" at the end stops here, before the loop's own step would move past the
      // terminator. Otherwise the letter after "%" is skipped, so "%m/%d/%y" gives '/'.
      if (*++p == '\0') break;
      continue;
    }
    if (static_cast<unsigned char>(*p) < 0x80 && *p != ' ') return *p;
  }
  return fallback;
}

}  // namespace

CountrySettings CountrySettingsOfLocale(const char* locale_name) {
  CountrySettings c;
  locale_t loc = newlocale(LC_ALL_MASK, locale_name, static_cast<locale_t>(0));
  // An unknown locale leaves the default settings.
  if (loc == static_cast<locale_t>(0)) return c;
  c.decimal = SingleByte(nl_langinfo_l(RADIXCHAR, loc), c.decimal);
  // Needs the decimal sign set just before: its fallback is '.' when the decimal sign is ',', and
  // ',' otherwise.
  c.thousands = SingleByte(nl_langinfo_l(THOUSEP, loc), c.decimal == ',' ? '.' : ',');
  // Equal signs would make numbers ambiguous, so the thousands sign gives way.
  if (c.thousands == c.decimal) c.thousands = c.decimal == ',' ? '.' : ',';
  c.date = FormatSeparator(nl_langinfo_l(D_FMT, loc), c.date);
  c.time = FormatSeparator(nl_langinfo_l(T_FMT, loc), c.time);
  const char* frac = nl_langinfo_l(FRAC_DIGITS, loc);
  // The POSIX locale has no currency: its digits read -1 or CHAR_MAX.
  if (frac != nullptr && frac[0] >= 0 && frac[0] <= 9) c.currency_decimals = static_cast<uint8_t>(frac[0]);
  // Freed last, because the texts from nl_langinfo_l may belong to the locale; by now only single
  // characters of them are kept.
  freelocale(loc);
  return c;
}

void InstallDosServices(Machine& machine) {
  const DosProfile p = ProfileOf(machine);
  BuildFileTables(machine.Memory(), p.file_table_entries);

  machine.SetFunctionService(0x21, 0x30, [p](Machine&, Regs& r) {
    r.set_al(p.major);
    r.set_ah(p.minor);
    r.bx = 0;
    r.cx = 0;
  });
  machine.SetFunctionService(0x21, 0x35, [](Machine& m, Regs& r) {
    // The vector table starts at address 0 with four bytes per interrupt, offset word first:
    // interrupt 21h is at 84h.
    const auto slot = static_cast<uint16_t>(r.al() * 4);
    r.bx = m.Memory().Read16(0, slot);
    r.es = m.Memory().Read16(0, static_cast<uint16_t>(slot + 2));
  });
  machine.SetFunctionService(0x21, 0x38, [p](Machine& m, Regs& r) {
    // Only the current country (AL = 0) can be asked for.
    if (r.al() != 0) return Fail(r, 2);
    WriteCountry(m.Memory(), r.ds, r.dx, p.country);
    r.bx = 1;  // country code of the reply's own layout
    r.set_carry(false);
  });
  // Returns the address where BuildFileTables put its pointer, so the two must use the same
  // constants.
  machine.SetFunctionService(0x21, 0x52, [](Machine&, Regs& r) {
    r.es = memmap::kDosDataSegment;
    r.bx = kListOfListsOffset;
  });
  machine.SetFunctionService(0x21, 0x3D, [](Machine&, Regs& r) { Fail(r, 2); });  // no such device
  machine.SetFunctionService(0x21, 0x3E, [](Machine&, Regs& r) { Fail(r, 6); });  // invalid handle
  // Replaces the code page's own installation of function 44h: the code page
  // query is answered first.
  machine.SetFunctionService(0x21, 0x44, DeviceIoctl);
  machine.SetInterruptService(0x25, [stacker = p.stacker_hundredths](Machine& m, Regs& r) {
    AbsoluteDiskRead(m, r, stacker);
  });
}

}  // namespace platform
