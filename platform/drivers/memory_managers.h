#pragma once
// Memory beyond the first megabyte, as DOS memory managers offer it:
//   XMS  multiplex AX = 4300h answers AL = 80h; AX = 4310h gives the driver
//        entry in ES:BX, entered by a far call: AH = 00h version (AX, BCD),
//        AH = 08h free memory (AX largest block, DX total, kilobytes, at most
//        FFFFh), AH = 88h the same in EAX and EDX (XMS 3.0, BL = 0 on success)
//   EMS  the vector of INT 67h leads to the manager, which adds the device
//        EMMXXXX0 to DOS (INT 21h 3Dh open, 3Eh close, 44h IOCTL 00h
//        information, 07h output status, 0Ah remote test; other calls go on
//        to DOS, platform/dos/dos_services.h); INT 67h AH = 42h: AH = 0,
//        BX free pages, DX total pages of 16 kilobytes
// The host has an XMS 3.0 driver whose free memory is the memory the system
// has available (MemAvailable), and no EMS manager.

#include <cstdint>

namespace platform {

class Machine;

void InstallMemoryManagers(Machine& machine);

}  // namespace platform
