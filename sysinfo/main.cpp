// v-info: the system information screen.
#include <string_view>
#include <vector>

#include "platform/bios/bios_component.h"
#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/drivers/drivers_component.h"
#include "platform/process/exit.h"
#include "platform/processor/processor_component.h"
#include "platform/sound/sound_component.h"
#include "platform/terminal/terminal_component.h"
#include "sysinfo/driver.h"
#include "sysinfo/v_info_help.h"

// v-info's machine: everything its detections ask (DOS, the BIOS, the drivers,
// the processor, the sound cards) and its screen, keys and tone test use.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kBiosServices, &kSoundServices, &kDriversServices, &kProcessorServices};

int main(int argc, char** argv) {
  const platform::CommandLine line = platform::StartCommandLine(argc, argv, sysinfo::kVinfoHelp);
  if (line.Has("--json")) platform::Exit(sysinfo::RunVinfoJson());
  std::vector<std::string_view> texts;
  for (const platform::CommandWord& word : line.words) texts.emplace_back(word.text);
  platform::Exit(sysinfo::RunVinfo(texts));
}
