#pragma once
// Resident programs that answer the multiplex interrupt (INT 2Fh):
//   1000h SHARE (AL = FFh)            F800h SuperStor (CX = 4455h, DL = 45h)
//   4A11h DoubleSpace (BX = 0: AX = 0, BX = 444Dh)
//   D44Dh 4DOS (AX = 44DDh, BL.BH version)   7A00h IPX (AL = FFh)
//   1100h MSCDEX (AX = 00FFh), 150Ch its version in BH.BL
//   m00h  HyperDisk, at one multiplex number m (BX = 4448h: AL = FFh,
//         CX = 5948h)
//   4A10h a DiskCache (BX = 0, CX = EBABh: AX = BABEh, BP version in BCD,
//         DX:BX hits, DI:SI misses; BX = 4: AX, BX, CX, DX of its sizes)
// The host has none of them.

namespace platform {

class Machine;

void InstallResidentPrograms(Machine& machine);

}  // namespace platform
