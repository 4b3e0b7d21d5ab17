// v-info: the system information screen.
#include <string_view>
#include <vector>

#include "platform/dos/command_line.h"
#include "platform/process/exit.h"
#include "sysinfo/driver.h"
#include "sysinfo/v_info_help.h"

int main(int argc, char** argv) {
  platform::AnswerHelpOrVersion(argc, argv, sysinfo::kVinfoHelp);
  const std::vector<platform::CommandWord> words = platform::CommandLineWords(argc, argv);
  std::vector<std::string_view> texts;
  for (const platform::CommandWord& word : words) texts.emplace_back(word.text);
  platform::Exit(sysinfo::RunVinfo(texts));
}
