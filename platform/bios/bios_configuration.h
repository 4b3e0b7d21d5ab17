#pragma once
// What the BIOS says about the machine: the ROM date at F000:FFF5
// ("MM/DD/YY"), the model byte at F000:FFFEh, the system configuration
// table of INT 15h AH = C0h (ES:BX, carry clear; byte 2 model, byte 3
// sub-model) where the BIOS has one, and the co-processor bit (bit 1) of
// the equipment word. The host's date is /sys/class/dmi/id/bios_date when
// readable (otherwise the ROM date stays blank); it has a co-processor, an
// AT model byte and no configuration table.

#include <string>
#include <string_view>

namespace platform {

class Machine;

// "MM/DD/YYYY" (the kernel's form) as the ROM's "MM/DD/YY"; empty when the
// text is not of that form.
std::string RomDateOfDmiDate(std::string_view dmi_date);

void InstallBiosConfiguration(Machine& machine);

}  // namespace platform
