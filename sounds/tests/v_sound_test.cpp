// v-sound as a user runs it: stdout bytes, exit code, and the sound itself,
// rendered to a WAV file (VANTOREL_SOUND=wav:PATH) or played through ALSA
// into a file, and measured from the samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>  // mkdtemp

#include "tests/support/program_run.h"
#include "tests/support/wav_samples.h"

namespace sounds {
namespace {

namespace fs = std::filesystem;
using testing::ReadWavSamples;

constexpr uint32_t kRate = 48000;
constexpr const char* kBanner = "\nV-SOUND, The VANTOREL multi-sounder:  ";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per run: other builds of these tests may run at the same time.
    char tmpl[] = "/tmp/vantorel-v-sound-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs v-sound in the test's directory with VANTOREL_SOUND=`sound` (left
  // out when there is none). HOME is the test's directory, so ALSA reads
  // only the .asoundrc a test writes there.
  support::RunResult Run(const std::optional<std::string>& sound, const std::vector<std::string>& args) {
    support::RunOptions options;
    options.home = dir_.string();
    if (sound) {
      options.environment = {{"VANTOREL_SOUND", *sound}};
    } else {
      options.unset = {"VANTOREL_SOUND"};
    }
    return support::RunProgram(support::Utility("v-sound"), args, "", dir_.string(), options);
  }

  // Renders effect `digit` to a WAV file and returns its samples.
  std::vector<int16_t> Render(char digit, const std::string& name = "effect.wav") {
    const support::RunResult r = Run("wav:" + name, {std::string(1, digit)});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    auto wav = ReadWavSamples((dir_ / name).string());
    EXPECT_TRUE(wav.has_value()) << "no well-formed WAV file for effect " << digit;
    if (!wav) return {};
    EXPECT_EQ(wav->sample_rate, kRate);
    return wav->samples;
  }

  fs::path dir_;
};

TEST_F(VSound, PrintsBannerThenNameUsageOrDigitMessage) {
  const std::string usage = "\nSyntax  : V-SOUND sound     (sound 1-9)\nExample : V-SOUND 7\n";
  const std::string only = "\nOnly number between 1-9\n";
  struct Case {
    std::vector<std::string> args;
    std::string after_banner;
  };
  const Case cases[] = {
      {{}, usage},
      {{"0"}, only},
      {{"x"}, only},
      {{""}, only},  // an empty first argument
      {{"10"}, "Uhhiiiuhhiiiuhhii...\n"},  // only the first character counts
      {{"2"}, "grgrsfsdfrfgsfdlkjf...\n"},
      {{"3"}, "Uhiiiiiiuhhhuuuuuu...\n"},
      {{"4", "5", "6"}, "S.O.S.\n"},  // further arguments are ignored
      {{"5"}, "Space.\n"},
      {{"6"}, "Space..\n"},
      {{"7abc"}, "Space...\n"},
      {{"8"}, "Racercar drive-by\n"},
      {{"9"}, "Contruction\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const support::RunResult r = Run("wav:x.wav", c.args);
    EXPECT_EQ(r.output, kBanner + c.after_banner);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
  }
}

// Maximal runs of sounding (non-zero) samples.
struct Span {
  size_t start, length;
};
std::vector<Span> SoundingSpans(const std::vector<int16_t>& s) {
  std::vector<Span> spans;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) continue;
    if (spans.empty() || spans.back().start + spans.back().length != i) spans.push_back({i, 0});
    ++spans.back().length;
  }
  return spans;
}

// Frequency from the rising zero crossings inside a span.
double CrossingFrequency(const std::vector<int16_t>& s, const Span& span) {
  std::vector<size_t> rising;
  for (size_t i = span.start + 1; i < span.start + span.length; ++i) {
    if (s[i - 1] < 0 && s[i] > 0) rising.push_back(i);
  }
  if (rising.size() < 2) return 0;
  return double(rising.size() - 1) * double(kRate) / double(rising.back() - rising.front());
}

TEST_F(VSound, SosIsNineBeepsOf700HzWithTheirGaps) {
  const auto s = Render('4');
  struct Beep {
    size_t tone_ms, gap_ms;
  };
  const Beep beeps[9] = {{80, 100}, {80, 100}, {80, 300}, {150, 100}, {150, 100},
                         {150, 300}, {80, 100}, {80, 100}, {80, 300}};
  const auto spans = SoundingSpans(s);
  ASSERT_EQ(spans.size(), 9u);
  size_t expected_start = 0;
  for (size_t i = 0; i < 9; ++i) {
    const size_t tone = beeps[i].tone_ms * kRate / 1000, gap = beeps[i].gap_ms * kRate / 1000;
    const size_t next_start = i + 1 < 9 ? spans[i + 1].start : s.size();
    EXPECT_NEAR(double(spans[i].start), double(expected_start), 1.0) << "beep " << i;
    EXPECT_NEAR(double(spans[i].length), double(tone), 1.0) << "beep " << i;
    EXPECT_NEAR(double(next_start - spans[i].start - spans[i].length), double(gap), 1.0) << "gap after beep " << i;
    EXPECT_NEAR(CrossingFrequency(s, spans[i]), 700.0, 1.0) << "beep " << i;
    expected_start += tone + gap;
  }
  EXPECT_EQ(s.size(), expected_start);  // the file ends with the last gap
}

// One stretch of an effect's sound: from `at_ms` for `length_ms`, one tone
// of `hz` (0: silence), from the effects' definitions. A stretch that sounds
// begins where its tone is started, so its square wave starts high there.
// The random tones and waits (effects 2, 6 and 7) are the numbers that the
// effects' generator draws from seed 0.
struct Stretch {
  uint32_t at_ms, length_ms, hz;
};

struct EffectReference {
  char digit;
  uint32_t length_ms;  // the whole sound
  std::vector<Stretch> stretches;
};

const EffectReference kEffects[] = {
    // 1: three times up from 1000 to 1200 Hz and down again, 1 ms a step
    {'1', 1206, {{0, 1, 1000}, {100, 1, 1100}, {200, 1, 1200}, {201, 1, 1200}, {301, 1, 1100},
                 {401, 1, 1000}, {402, 1, 1000}, {602, 1, 1200}, {1205, 1, 1000}}},
    // 2: a hundred random tones of 500 to 1499 Hz, 10 ms each
    {'2', 1000, {{0, 10, 500}, {10, 10, 531}, {20, 10, 1361}, {30, 10, 702}, {970, 10, 655},
                 {980, 10, 1109}, {990, 10, 1239}}},
    // 3: up from 1400 to 1800 Hz, 200 ms of silence, down from 1400 to 800 Hz
    {'3', 1202, {{0, 1, 1400}, {200, 1, 1600}, {400, 1, 1800}, {401, 200, 0}, {601, 1, 1400},
                 {901, 1, 1100}, {1201, 1, 800}}},
    // 4: S.O.S., the first beep, its gap, the first long beep, the last gap
    {'4', 2430, {{0, 80, 700}, {80, 100, 0}, {740, 150, 700}, {890, 100, 0}, {2130, 300, 0}}},
    // 5: from 800 to 1200 Hz, each step followed by the tone 100 Hz below
    {'5', 802, {{0, 1, 800}, {1, 1, 700}, {400, 1, 1000}, {401, 1, 900}, {800, 1, 1200}, {801, 1, 1100}}},
    // 6: as 5, each pair followed by a random tone below the step's
    {'6', 1203, {{0, 1, 800}, {8, 1, 690}, {600, 1, 1000}, {601, 1, 900}, {1200, 1, 1200},
                 {1201, 1, 1100}, {1202, 1, 1177}}},
    // 7: from 800 to 1200 Hz for 1 to 5 ms, the tone mirrored about 750 Hz,
    // then a random one of at least 400 Hz, 1 ms each
    {'7', 2007, {{0, 1, 800}, {1, 1, 700}, {3, 5, 801}, {8, 1, 699}, {9, 1, 562}, {13, 1, 938},
                 {1995, 4, 1199}, {2000, 1, 1474}, {2001, 4, 1200}, {2006, 1, 1327}}},
    // 8: from 800 to 1200 Hz and the tone mirrored about 750 Hz, 2 ms each
    {'8', 1604, {{0, 2, 800}, {2, 2, 700}, {800, 2, 1000}, {802, 2, 500}, {1600, 2, 1200}, {1602, 2, 300}}},
    // 9: from 1200 down to 800 Hz and the tone mirrored about 650 Hz, 2 ms each
    {'9', 1604, {{0, 2, 1200}, {800, 2, 1000}, {802, 2, 300}, {1600, 2, 800}, {1602, 2, 500}}},
};

// Empty when the samples sound `stretch`; otherwise what they do instead.
// The frequency comes from the wave's edges: k edges by the sample e after
// the start are k half periods in e samples. An edge shows only at the
// next sample, so the measure may be short by up to 1/e of the tone, and
// the timer's whole divisor moves it by less than 0.3%.
std::string Heard(const std::vector<int16_t>& s, const Stretch& stretch) {
  const size_t from = size_t{stretch.at_ms} * kRate / 1000;
  const size_t to = from + size_t{stretch.length_ms} * kRate / 1000;
  const std::string where = std::to_string(stretch.at_ms) + " ms + " + std::to_string(stretch.length_ms) + " ms: ";
  if (to > s.size()) return where + "past the end";
  const auto silent = std::count(s.begin() + from, s.begin() + to, 0);
  if (stretch.hz == 0) {
    return size_t(silent) == to - from ? "" : where + std::to_string(to - from - size_t(silent)) + " sounding samples";
  }
  if (silent > 0) return where + std::to_string(silent) + " silent samples";
  size_t edges = 0, last_edge = from;
  for (size_t i = from + 1; i < to; ++i) {
    if ((s[i] > 0) != (s[i - 1] > 0)) ++edges, last_edge = i;
  }
  if (edges == 0) return where + "no edge";
  const double span = double(last_edge - from);
  const double hz = double(edges) * double(kRate) / (2 * span);
  const double tolerance = stretch.hz * (1 / span + 0.003);
  if (std::abs(hz - stretch.hz) > tolerance) {
    return where + std::to_string(hz) + " Hz, not " + std::to_string(stretch.hz) + " Hz";
  }
  return "";
}

TEST_F(VSound, EachEffectSoundsItsReferenceTonesForItsLength) {
  for (const EffectReference& effect : kEffects) {
    SCOPED_TRACE(std::string("effect ") + effect.digit);
    const std::vector<int16_t> s = Render(effect.digit);
    EXPECT_EQ(s.size(), size_t{effect.length_ms} * kRate / 1000);
    for (const Stretch& stretch : effect.stretches) EXPECT_EQ(Heard(s, stretch), "");
    // Only effects 3 and 4 silence the speaker before their end.
    if (effect.digit != '3' && effect.digit != '4') {
      EXPECT_EQ(std::count(s.begin(), s.end(), 0), 0);
    }
  }
}

TEST_F(VSound, TonesBelow19HzLeaveThePreviousToneSounding) {
  // Effect 6's random tone is 0 Hz at 2 ms and 17 Hz at 119 ms: the tone
  // before each sounds on for a second millisecond, its wave not restarted.
  const std::vector<int16_t> s = Render('6');
  for (const Stretch& stretch : {Stretch{1, 2, 700}, Stretch{118, 2, 739}}) EXPECT_EQ(Heard(s, stretch), "");
}

TEST_F(VSound, EffectTwoSoundsTheSameOnEveryRun) {
  Render('2', "first.wav");
  Render('2', "second.wav");
  const std::string first = ReadFile(dir_ / "first.wav");
  EXPECT_EQ(first.size(), 44u + 100 * 10 * kRate / 1000 * 2);
  EXPECT_EQ(first, ReadFile(dir_ / "second.wav"));
}

// ALSA's file plugin over its null device: what v-sound plays lands in a
// raw file, and no loudspeaker sounds during the tests.
constexpr const char* kAlsaToFile = R"(pcm.!default {
  type file
  slave.pcm "null"
  file "alsa.raw"
  format "raw"
}
)";
constexpr const char* kAlsaNoDevice = "pcm.!default { type hw card 99 }\n";

std::vector<int16_t> RawSamples(const std::string& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
  return s;
}

TEST_F(VSound, PlaysThroughAlsaTheSameSoundAsTheFileRender) {
  const auto rendered = SoundingSpans(Render('4'));
  std::ofstream(dir_ / ".asoundrc") << kAlsaToFile;
  const support::RunResult r = Run(std::nullopt, {"4"});  // no VANTOREL_SOUND: ALSA, since the device opens
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, std::string(kBanner) + "S.O.S.\n");
  EXPECT_EQ(r.errors, "");
  const auto played = RawSamples(ReadFile(dir_ / "alsa.raw"));
  const auto spans = SoundingSpans(played);
  ASSERT_EQ(spans.size(), rendered.size());
  // Real time may stretch a tone or a gap: when the program is held up, the
  // player carries the current output on rather than run dry. Nothing is
  // ever cut short.
  constexpr double kStretch = kRate / 10.0;  // 100 ms: a heavily loaded machine
  auto expect_stretched = [&](size_t played_frames, size_t rendered_frames, const std::string& what) {
    EXPECT_GE(played_frames, rendered_frames) << what;
    EXPECT_LE(double(played_frames), double(rendered_frames) + kStretch) << what;
  };
  for (size_t i = 0; i < spans.size(); ++i) {
    expect_stretched(spans[i].length, rendered[i].length, "beep " + std::to_string(i));
    if (i + 1 < spans.size()) {
      expect_stretched(spans[i + 1].start - spans[i].start - spans[i].length,
                       rendered[i + 1].start - rendered[i].start - rendered[i].length, "gap after beep " + std::to_string(i));
    }
    EXPECT_NEAR(CrossingFrequency(played, spans[i]), 700.0, 1.0) << "beep " << i;
  }
}

TEST_F(VSound, WithoutItsBackendTheSoundIsOffWithOneNoticeLine) {
  std::ofstream(dir_ / ".asoundrc") << kAlsaNoDevice;
  const std::optional<std::string> sounds[] = {std::nullopt, "alsa", "wav:no/such/dir/x.wav", "pulse"};
  for (const auto& sound : sounds) {
    SCOPED_TRACE("VANTOREL_SOUND=" + sound.value_or("(none)"));
    const support::RunResult r = Run(sound, {"2"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.output, std::string(kBanner) + "grgrsfsdfrfgsfdlkjf...\n");
    EXPECT_TRUE(r.errors.starts_with("v-sound: sound: ")) << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_LE(r.errors.size(), 80u) << "a notice fits in 79 columns: " << r.errors;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

}  // namespace
}  // namespace sounds
