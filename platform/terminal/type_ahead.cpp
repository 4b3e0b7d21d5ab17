#include "platform/terminal/type_ahead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/process/exit.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/wait.h"

namespace platform {

namespace {

constexpr KeyStroke kEscKey{0x011B, 0};
constexpr uint64_t kKeyPollIntervalUs = 2000;

// A key with the bytes it came in from a terminal (none when scripted).
struct TypedKey {
  KeyStroke key;
  std::string bytes;
};

struct Keyboard {
  std::deque<TypedKey> buffer;
  std::unique_ptr<InputReader> reader;  // null while scripted
  bool scripted = false;
  bool ended = false;  // the source has no more keys
  // At the end of the keys every wait gets Esc, but a key test right after
  // such an Esc finds nothing, so "read while a key is waiting" loops end.
  bool end_key_taken = false;
  uint64_t last_poll_us = 0;

  void Fill(uint32_t wait_ms) {
    if (!buffer.empty() || ended) return;
    if (!reader) {
      if (scripted) {
        ended = true;
        return;
      }
      reader = std::make_unique<InputReader>();
    }
    if (wait_ms == 0) {
      Read(0);
      return;
    }
    // What the program asks is out before it waits for the answer, on a
    // pipe too, where a line without its end would be held.
    ConsoleFlush();
    // A wait for a key is the machine's, so that others can take part in it.
    Regs r;
    r.ax = static_cast<uint16_t>(kDeviceBusyFunction << 8 | kKeyboardDevice);
    SetWaitMicros(r, std::min(wait_ms, UINT32_MAX / 1000) * 1000);
    CallWaitService(r);
  }
  // Reads what the input has within `wait_ms`.
  void Read(uint32_t wait_ms) {
    std::vector<KeyStroke> keys;
    std::vector<std::string> bytes;
    if (!reader->Read(wait_ms, keys, bytes)) ended = true;
    for (size_t i = 0; i < keys.size(); ++i) buffer.push_back({keys[i], i < bytes.size() ? std::move(bytes[i]) : ""});
  }
  bool FromTerminal() {
    if (scripted) return true;
    if (!reader) reader = std::make_unique<InputReader>();
    return reader->Kind() == InputKind::Terminal;
  }
};

Keyboard& TheKeyboard() {
  static Keyboard keyboard;
  return keyboard;
}

}  // namespace

bool KeyWaiting() {
  Keyboard& k = TheKeyboard();
  if (!k.FromTerminal()) return false;
  if (k.buffer.empty() && !k.scripted) {
    // Callers such as the tree walkers ask before every entry: look at the
    // terminal at most every kKeyPollIntervalUs, a delay no typist notices.
    const uint64_t now = MonotonicMicros();
    if (now - k.last_poll_us < kKeyPollIntervalUs) return false;
    k.last_poll_us = now;
  }
  k.Fill(0);
  return !k.buffer.empty();
}

std::optional<uint16_t> TakeKey() {
  if (!KeyWaiting()) return std::nullopt;
  Keyboard& k = TheKeyboard();
  const KeyStroke key = k.buffer.front().key;
  k.buffer.pop_front();
  return key.bios_key;
}

std::optional<KeyStroke> PeekKeyStroke(uint32_t wait_ms) {
  Keyboard& k = TheKeyboard();
  k.Fill(wait_ms);
  if (!k.buffer.empty()) return k.buffer.front().key;
  if (k.ended && !std::exchange(k.end_key_taken, false)) return kEscKey;
  return std::nullopt;
}

KeyStroke WaitKeyStroke(const std::function<void()>& on_resume) {
  Keyboard& k = TheKeyboard();
  for (;;) {
    if (on_resume && TakeResumeNotice()) on_resume();
    k.Fill(kLongestKeyWaitMs);
    if (!k.buffer.empty()) {
      const KeyStroke key = k.buffer.front().key;
      k.buffer.pop_front();
      return key;
    }
    if (k.ended) {
      k.end_key_taken = true;
      return kEscKey;
    }
  }
}

bool KeyInputEnded() {
  const Keyboard& k = TheKeyboard();
  return k.ended && k.buffer.empty();
}

namespace {

bool unread_keys_returned = false;

void ReturnUnreadKeys() {
  if (std::exchange(unread_keys_returned, true)) return;
  Keyboard& k = TheKeyboard();
  if (k.scripted || !k.reader || k.reader->Kind() != InputKind::Terminal) return;
  std::vector<std::string> typed;
  for (TypedKey& key : k.buffer) typed.push_back(std::move(key.bytes));
  if (!k.reader->PendingBytes().empty()) typed.push_back(k.reader->PendingBytes());
  k.buffer.clear();
  ReturnToTerminalInput(typed);
}

}  // namespace

void LeaveUnreadKeysAtExit() {
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  // Made before the exit handler is registered, so that it is destroyed after it runs.
  (void)TheKeyboard();
  AddCleanup(ReturnUnreadKeys);
  std::atexit(ReturnUnreadKeys);
}

void InstallKeyWaitService(Machine& machine) {
  machine.SetFunctionService(kWaitVector, kDeviceBusyFunction, [](Machine&, Regs& r) {
    if (r.al() != kKeyboardDevice) return;
    Keyboard& k = TheKeyboard();
    if (k.reader && k.buffer.empty() && !k.ended) k.Read(WaitMicros(r) / 1000);
    r.set_carry(false);
  });
}

void UseScriptedKeys(std::span<const KeyStroke> keys) {
  Keyboard& k = TheKeyboard();
  k.reader.reset();
  k.scripted = true;
  k.ended = false;
  k.end_key_taken = false;
  k.buffer.clear();
  for (const KeyStroke& key : keys) k.buffer.push_back({key, {}});
}

}  // namespace platform
