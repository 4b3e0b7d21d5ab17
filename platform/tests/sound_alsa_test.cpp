// The ALSA backend, played into ALSA's file plugin over its null device
// (HOME points ALSA at a .asoundrc of the test's own, so nothing sounds).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>  // mkdtemp

#include "platform/sound_backend.h"
#include "platform/square_wave.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<int16_t> RawSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> s(b.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(uint8_t(b[2 * i]) | uint8_t(b[2 * i + 1]) << 8);
  return s;
}

TEST(AlsaBackend, ToneSoundsOnWhileTheProgramDoesNotWait) {
  char tmpl[] = "/tmp/vantorel-sound-alsa-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  std::ofstream(dir / ".asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \"" << (dir / "alsa.raw").string()
                                   << "\"; format \"raw\" }\n";
  const char* home = std::getenv("HOME");
  const std::string old_home = home ? home : "";
  setenv("HOME", dir.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");

  auto opening = OpenAlsaBackend();
  ASSERT_TRUE(opening.backend) << opening.error;
  SoundBackend& alsa = *opening.backend;
  alsa.Change({true, 1704, true});
  alsa.Wait(20);
  // The program is busy (or waits for a key) without putting time on the
  // timeline: the tone goes on, as the speaker's would.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  alsa.Change({false, 1704, false});
  alsa.Wait(50);
  alsa.Finish();
  alsa.Finish();  // a second end does nothing

  const auto s = RawSamples(dir / "alsa.raw");
  size_t sounding = 0;
  while (sounding < s.size() && s[sounding] != 0) ++sounding;
  // At least the 200 ms less the player's lead; at most what a loaded machine may add.
  EXPECT_GE(sounding, FramesForMs(150));
  EXPECT_LE(sounding, FramesForMs(1000));
  EXPECT_EQ(s.size(), sounding + FramesForMs(50));  // then silence, to the timeline's end
  fs::remove_all(dir);
  setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
}  // namespace platform
