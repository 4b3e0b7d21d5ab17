#pragma once
// DOS services (INT 21h) that describe the system, and INT 25h:
//   30h      version: AL major, AH minor (an OS/2 DOS box reports 20 and up)
//   35h      interrupt vector AL into ES:BX, from the vector table
//   38h      country information (AL = 0) into the 36 bytes at DS:DX
//   52h      list of lists in ES:BX; the far pointer at offset 4 starts the
//            chain of system file table blocks (next pointer, word count)
//   3Dh/3Eh  open and close, of character devices only (files open through
//            platform/dos/dos_files.h): DOS itself has none; a driver adds
//            its device by chaining these services (the EMS manager's
//            EMMXXXX0, platform/drivers/memory_managers.h)
//   44h      IOCTL: 0Ch the code page query (platform/dos/code_page.h);
//            a device's own IOCTL through its driver
//   INT 25h  absolute disk read: refused (carry set) unless a Stacker driver
//            answers its signature call
// The host is DOS 5.00 with its country settings from the locale and as many
// file-table entries as the process may open files.

#include "platform/machine/machine_profile.h"  // CountrySettings

namespace platform {

class Machine;

// The host's settings from a locale's numeric, time and monetary facets
// ("" = the environment's locale).
CountrySettings CountrySettingsOfLocale(const char* locale_name);

void InstallDosServices(Machine& machine);

}  // namespace platform
