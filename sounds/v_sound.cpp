// V-SOUND: plays one of nine sound effects on the speaker, chosen by the
// first character of the first argument. Always ends with exit code 0.

#include "platform/dos/command_line.h"
#include "platform/dos/dos_component.h"
#include "platform/process/exit.h"
#include "platform/sound/sound_component.h"
#include "platform/sound/speaker.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_component.h"
#include "sounds/sound_effects.h"
#include "sounds/v_sound_help.h"

#include <vector>

// v-sound's machine: the speaker, and the waits between its tones.
constexpr platform::MachineServices platform::kMachineServices = {
    &kDosServices, &kTerminalServices, &kSoundServices};

int main(int argc, char** argv) {
  using namespace platform;
  const std::vector<CommandWord> words = StartCommandLine(argc, argv, sounds::kVsoundHelp).words;
  SpeakerSilence();
  ConsoleWrite("\n\rV-SOUND, The VANTOREL multi-sounder:  ");
  if (words.empty()) {
    ConsoleWrite("\r\n");
    for (std::string_view line : sounds::kUsageLines) ConsoleWriteLine(line);
  } else if (auto effect = sounds::EffectForDigit(words[0].text.empty() ? '\0' : words[0].text[0])) {
    // Digits have no case: upper-casing the character cannot change the choice.
    ConsoleWriteLine(effect->name);
    ConsoleFlush();
    sounds::EffectRandom random;
    effect->play(random);
  } else {
    ConsoleWrite("\r\n");
    ConsoleWriteLine("Only number between 1-9");
  }
  SpeakerSilence();
  Exit(0);
}
