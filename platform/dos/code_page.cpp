/*
 * Answers the console code page query from the machine's DOS profile, where 0 means no code page
 * support; the installed handler fails other function 44h requests the same way.
 */
#include "platform/dos/code_page.h"

#include "platform/machine/machine.h"

namespace platform {

bool IsCodePageQuery(const Regs& r) { return r.ax == 0x440C && r.cx == 0x036A; }

bool AnswerCodePageQuery(Machine& machine, Regs& r) {
  if (!IsCodePageQuery(r)) return false;
  const uint16_t code_page = machine.Profile().dos.code_page;
  if (code_page == 0) {
    r.ax = 0x0001;  // invalid function
    r.set_carry(true);
    return true;
  }
  // Code page 437 is stored as the words 2 and 01B5h.
  machine.Memory().Write16(r.ds, r.dx, 2);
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
