#include "platform/keyboard.h"

// Placeholder until the terminal input layer lands: no key is ever waiting.
namespace platform {

bool KeyWaiting() { return false; }
std::optional<uint16_t> TakeKey() { return std::nullopt; }

}  // namespace platform
