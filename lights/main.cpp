#include "lights/v_light.h"
#include "platform/command_line.h"
#include "platform/exit.h"

int main(int argc, char** argv) {
  platform::Exit(lights::RunVLight(platform::CommandLineWords(argc, argv)));
}
