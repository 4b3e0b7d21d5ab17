#include "lights/v_light.h"
#include "platform/dos/command_line.h"
#include "platform/machine/exit.h"

int main(int argc, char** argv) {
  platform::Exit(lights::RunVLight(platform::CommandLineWords(argc, argv)));
}
