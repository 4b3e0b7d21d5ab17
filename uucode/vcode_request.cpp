/*
 * Turns the command words into a request whose action starts as Usage and is set to Encode or
 * Decode last, so an early return for a wrong shape shows the usage text. standard_output is also
 * set late, because main moves the screen to standard error on that flag before it looks at the
 * action.
 */
#include "uucode/vcode_request.h"

#include <string_view>
#include <vector>

namespace uucode {

namespace {

constexpr std::string_view kStreamName = "-";
constexpr std::string_view kBase64Word = "--base64";

bool IsStream(const platform::CommandWord& word) { return word.bytes == kStreamName; }

}  // namespace

VcodeRequest ParseVcodeWords(const platform::CommandLine& line) {
  const std::span<const platform::CommandWord> words = line.words;
  VcodeRequest request;
  if (words.size() < 2) return request;
  const std::string mode = shared::UpCaseCommandWord(words[0]);
  const char letter = mode.empty() ? '\0' : mode.front();
  if (letter != 'E' && letter != 'D') {
    if (words.size() == 2) {
      request.action = VcodeAction::SyntaxError;
      // The input is filled in here because main prints its name before "Syntax error".
      request.input = shared::FileArgumentFrom(words[1]);
    }
    return request;
  }

  request.base64 = line.Has(kBase64Word);
  if (request.base64 && letter != 'E') return request;
  std::vector<const platform::CommandWord*> names;
  for (const platform::CommandWord& word : words.subspan(1)) names.push_back(&word);
  if (names.empty()) return request;
  request.input = shared::FileArgumentFrom(*names[0]);
  request.standard_input = IsStream(*names[0]);
  // Index where the optional closing "-" may stand: 1 after "E FILE", 2 after "E - NAME".
  size_t next = 1;
  if (letter == 'E' && request.standard_input) {
    if (names.size() < 2 || IsStream(*names[1])) return request;
    request.begin_name = shared::FileArgumentFrom(*names[1]);
    next = 2;
  }
  if (names.size() > next + 1 || (names.size() == next + 1 && !IsStream(*names[next]))) return request;
  request.standard_output = names.size() == next + 1;
  request.action = letter == 'E' ? VcodeAction::Encode : VcodeAction::Decode;
  return request;
}

}  // namespace uucode
