// The ALSA backend, played into ALSA's file plugin over its null device
// (HOME points ALSA at a .asoundrc of the test's own, so nothing sounds).

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>  // mkdtemp

#include "platform/sound/sound_backend.h"
#include "platform/sound/square_wave.h"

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

// Each test plays into a fresh directory's raw file: HOME points ALSA there.
class AlsaBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vantorel-sound-alsa-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ / ".asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \""
                                      << (dir_ / "alsa.raw").string() << "\"; format \"raw\" }\n";
    const char* home = std::getenv("HOME");
    old_home_ = home ? home : "";
    setenv("HOME", dir_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    snd_config_update_free_global();  // read this test's .asoundrc, not one cached by an earlier test
  }
  void TearDown() override {
    fs::remove_all(dir_);
    setenv("HOME", old_home_.c_str(), 1);
  }

  std::vector<int16_t> Played() const { return RawSamples(dir_ / "alsa.raw"); }

  fs::path dir_;
  std::string old_home_;
};

// Frames from the start up to the first silent one.
size_t LeadingSound(const std::vector<int16_t>& s) {
  size_t sounding = 0;
  while (sounding < s.size() && s[sounding] != 0) ++sounding;
  return sounding;
}

TEST_F(AlsaBackend, ToneSoundsOnWhileTheProgramDoesNotWait) {
  auto opening = OpenAlsaBackend();
  ASSERT_TRUE(opening.backend) << opening.error;
  SoundBackend& alsa = *opening.backend;
  alsa.Change({true, 1704, true});
  alsa.Wait(50);  // returns once the player has the tone sounding
  // The program is busy (or waits for a key) without putting time on the
  // timeline: the tone goes on, as the speaker's would.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  alsa.Change({false, 1704, false});
  alsa.Wait(50);
  alsa.Finish();
  alsa.Finish();  // a second end does nothing

  const auto s = Played();
  const size_t sounding = LeadingSound(s);
  // At least the 200 ms the program was busy; at most what a loaded machine may add.
  EXPECT_GE(sounding, FramesForMs(200));
  EXPECT_LE(sounding, FramesForMs(1000));
  // Then silence to the timeline's end, carried on a little if the program
  // is held up before it finishes; never cut short.
  const size_t silent = s.size() - sounding;
  EXPECT_GE(silent, FramesForMs(50));
  EXPECT_LE(silent, FramesForMs(1000));
  EXPECT_TRUE(std::all_of(s.begin() + sounding, s.end(), [](int16_t v) { return v == 0; }));
}

// The program's first change may come long after the device opened (a tool
// draws its screen first), and on a loaded machine the player may first get
// to run late: the first tone still lasts its own length.
TEST_F(AlsaBackend, FirstToneLastsItsLengthHoweverLateItComes) {
  auto opening = OpenAlsaBackend();
  ASSERT_TRUE(opening.backend) << opening.error;
  SoundBackend& alsa = *opening.backend;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  alsa.Change({true, 1704, true});
  alsa.Wait(80);
  alsa.Change({false, 1704, false});
  alsa.Wait(50);
  alsa.Finish();
  // A loaded machine may hold the program up and carry the tone on a little;
  // a clock that counted the 300 ms before the tone would carry it on by most of them.
  const size_t sounding = LeadingSound(Played());
  EXPECT_GE(sounding, FramesForMs(80));
  EXPECT_LE(sounding, FramesForMs(80 + 100));
}

}  // namespace
}  // namespace platform
