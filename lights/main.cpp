#include "lights/v_light.h"
#include "lights/v_light_help.h"
#include "platform/dos/command_line.h"
#include "platform/process/exit.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, lights::kVlightHelp);
  platform::Exit(lights::RunVLight(platform::CommandLineWords(argc, argv)));
}
