#pragma once
// The calls by which DOS multitaskers make themselves known, and their
// time-slice releases:
//   Windows    multiplex 4680h (AX = 0: real or standard mode), 160Ah (BX
//              version, enhanced mode), 1680h release (AL = 0, enhanced mode only)
//   DESQview   INT 21h AX = 2B01h, CX = 4445h, DX = 5351h: AL <> FFh, BX
//              version (on DOS alone this is a set-date call with an invalid
//              date, which answers AL = FFh); INT 15h AX = 1000h release
//   TopView    INT 15h AX = 1022h: BX version, bytes exchanged
//   TaskView   the same call answering BX = 1
//   DoubleDOS  INT 21h AX = F400h: AL <> 0; AH = FCh gives the video
//              buffer in ES; AX = FE01h release
//   shadow     INT 10h AH = FEh: the buffer the program should write to, ES
// The host is a virtual machine: it answers 1680h only (platform/drivers/idle.h).

namespace platform {

class Machine;

void InstallMultitaskerServices(Machine& machine);

}  // namespace platform
