#pragma once
// The console's code page as DOS reports it: INT 21h AX = 440Ch (generic
// IOCTL, character device), CH = 03h console, CL = 6Ah query selected code
// page, DS:DX at the reply: word length (2), word code page.
// The host answers 437; simulated DOS versions without code page switching
// fail the call (carry set, AX = 1).

#include <cstdint>

namespace platform {

class Machine;
struct Regs;

// True when the registers ask for the console's code page.
bool IsCodePageQuery(const Regs& regs);

// Answers a code page query; false when the registers ask something else
// (another IOCTL), which is then left to the caller.
bool AnswerCodePageQuery(Machine& machine, Regs& regs);

// Installs INT 21h function 44h as far as the code page query goes.
void InstallCodePageService(Machine& machine);

}  // namespace platform
