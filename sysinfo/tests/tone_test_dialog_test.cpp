// The tone test run with scripted keys: the tone follows the frequency on
// the FM chip or the speaker, and the test ends silent with its window
// closed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/terminal/type_ahead.h"
#include "shared/screen_cells.h"
#include "shared/startup.h"
#include "shared/window_stack.h"
#include "sysinfo/tone_test_dialog.h"

namespace sysinfo {
namespace {

using platform::Machine;

// Key codes carry the scan code in the high byte and the ASCII code in the low one: Esc is scan
// code 1 with ASCII 27, while the cursor keys have no character and end in 00.
constexpr uint16_t kUpKey = 0x4800;
constexpr uint16_t kDownKey = 0x5000;
constexpr uint16_t kEscKey = 0x011B;

void StartWithKeys(const char* machine, std::vector<uint16_t> keys) {
  platform::SelectMachine(machine);
  shared::StartUp();
  shared::SetVideo(-1);
  // Static, so the strokes still exist when this helper has returned and the dialog reads its
  // keys.
  static std::vector<platform::KeyStroke> strokes;
  strokes.clear();
  for (uint16_t k : keys) strokes.push_back({k, 0});
  platform::UseScriptedKeys(strokes);
}

TEST(ToneTestDialog, FmChipSoundsEachFrequencyAndStopsOnEsc) {
  StartWithKeys("486-vga-sb", {kUpKey, kUpKey, kDownKey, kEscKey});
  Machine& m = platform::TheMachine();
  auto selected = std::make_shared<uint8_t>(0);
  auto key_on = std::make_shared<std::vector<uint16_t>>();  // F-number and block of each key-on, 0 for key-off
  auto low = std::make_shared<uint8_t>(0);
  m.SetPort(0x388, [](Machine&, uint16_t) -> uint8_t { return 0; },
            [selected](Machine&, uint16_t, uint8_t v) { *selected = v; });
  m.SetPort(0x389, nullptr, [selected, key_on, low](Machine&, uint16_t, uint8_t v) {
    // Register A8h holds the low eight bits of the F-number, and B8h its top two bits, the block
    // and the key-on bit. The mask 1Fh drops key-on, leaving block * 1024 + F-number. The low byte
    // is taken as it stands at the write to B8h, so it has to be written first.
    if (*selected == 0xA8) *low = v;
    if (*selected == 0xB8) key_on->push_back(v == 0 ? 0 : static_cast<uint16_t>((v & 0x1F) << 8 | *low));
  });
  const int windows_before = shared::WindowCount;
  RunToneTestDialog(true, 0x19, 0x1E);
  // 440, 441, 442, 441 Hz in block 4 (F-numbers 577, 578, 579, 578), then off.
  const std::vector<uint16_t> expected = {4 * 1024 + 577, 4 * 1024 + 578, 4 * 1024 + 579, 4 * 1024 + 578, 0};
  EXPECT_EQ(*key_on, expected);
  EXPECT_EQ(shared::WindowCount, windows_before);
}

TEST(ToneTestDialog, SpeakerTakesTheToneWithoutAnFmChip) {
  StartWithKeys("xt-cga", {kUpKey, kEscKey});
  Machine& m = platform::TheMachine();
  auto counter_bytes = std::make_shared<std::vector<uint8_t>>();
  auto port_b = std::make_shared<uint8_t>(0);
  m.SetPort(0x42, nullptr, [counter_bytes](Machine&, uint16_t, uint8_t v) { counter_bytes->push_back(v); });
  // Reading returns the last value written, so code that changes only some bits of the port works
  // as on a real machine.
  m.SetPort(0x61, [port_b](Machine&, uint16_t) { return *port_b; },
            [port_b](Machine&, uint16_t, uint8_t v) { *port_b = v; });
  RunToneTestDialog(false, 0x19, 0x1E);
  ASSERT_EQ(counter_bytes->size(), 4u);
  // The divisor arrives low byte first: 1193180 / 440 = 2711 is sent as 97h, 0Ah. Two tones
  // therefore make the four bytes required above.
  auto divisor = [&](size_t i) { return (*counter_bytes)[i] | (*counter_bytes)[i + 1] << 8; };
  EXPECT_EQ(divisor(0), 1193180 / 440);
  EXPECT_EQ(divisor(2), 1193180 / 441);
  EXPECT_EQ(*port_b & 0x03, 0);  // silent at the end
}

}  // namespace
}  // namespace sysinfo
