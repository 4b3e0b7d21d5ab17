/*
 * Answers the DOS query for the console's code page from a table keyed by machine profile. The
 * handler on INT 21h function 44h hands its registers to AnswerCodePageQuery, which looks up the
 * profile and either writes the reply to the machine's memory or fails the call. The handler
 * itself fails the calls that are not this query.
 */
#include "platform/dos/code_page.h"

#include <array>
#include <string_view>

#include "platform/machine/machine.h"

namespace platform {

namespace {

struct CodePageProfile {
  std::string_view profile;
  uint16_t code_page;  // 0: DOS does not answer
};
// profile          code page
constexpr std::array kCodePages = {
    CodePageProfile{"host",         437},
    CodePageProfile{"xt-cga",       0},
    CodePageProfile{"xt-mda",       0},
    CodePageProfile{"at-ega",       850},
    CodePageProfile{"at-ega-mono",  865},
    CodePageProfile{"ps2-mcga",     437},
    CodePageProfile{"386-dv-ems",   437},
    CodePageProfile{"486-vga-sb",   437},
    CodePageProfile{"pentium-vesa", 863},
};

uint16_t CodePageOf(std::string_view profile) {
  for (const auto& p : kCodePages) {
    if (p.profile == profile) return p.code_page;
  }
  return 437;
}

}  // namespace

bool IsCodePageQuery(const Regs& r) { return r.ax == 0x440C && r.cx == 0x036A; }

// True means the call was handled, not that it succeeded: code page 0 also returns true, with
// carry set.
bool AnswerCodePageQuery(Machine& machine, Regs& r) {
  if (!IsCodePageQuery(r)) return false;
  const uint16_t code_page = CodePageOf(machine.ProfileName());
  if (code_page == 0) {
    r.ax = 0x0001;  // invalid function
    r.set_carry(true);
    return true;
  }
  machine.Memory().Write16(r.ds, r.dx, 2);
  // The offset wraps within the segment: DX = FFFEh puts this word at DS:0000h.
  machine.Memory().Write16(r.ds, static_cast<uint16_t>(r.dx + 2), code_page);
  r.set_carry(false);
  return true;
}

void InstallCodePageService(Machine& machine) {
  machine.SetFunctionService(0x21, 0x44, [](Machine& m, Regs& r) {
    if (!AnswerCodePageQuery(m, r)) {
      r.ax = 0x0001;
      r.set_carry(true);
    }
  });
}

}  // namespace platform
