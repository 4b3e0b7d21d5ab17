// v-sound as a user runs it: stdout bytes, exit code, and the sound itself,
// rendered to a WAV file (VANTOREL_SOUND=wav:PATH) or played through ALSA
// into a file, and measured from the samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>  // mkdtemp

#include "tests/support/wav_samples.h"

namespace sounds {
namespace {

namespace fs = std::filesystem;
using testing::ReadWavSamples;

constexpr uint32_t kRate = 48000;
constexpr double kTimerHz = 1193182.0;  // the timer's input clock
constexpr uint32_t kToneClock = 1193181;  // numerator of the plain console's tone divisor
constexpr const char* kBanner = "\nV-SOUND, The VANTOREL multi-sounder:  ";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
  std::string out, err;
  int exit_code = -1;
};

class VSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per run: other builds of these tests may run at the same time.
    char tmpl[] = "/tmp/vantorel-v-sound-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs v-sound in the test's directory, with `env` (NAME=value words) on a
  // clean sound environment: HOME is the test's directory, so ALSA reads
  // only the .asoundrc a test writes there.
  RunResult Run(const std::string& env, const std::string& args) {
    std::ostringstream cmd;
    cmd << "cd '" << dir_.string() << "' && env -u VANTOREL_SOUND -u ALSA_CONFIG_PATH -u XDG_CONFIG_HOME HOME='"
        << dir_.string() << "' " << env << " '" << VANTOREL_BIN_DIR << "/v-sound' " << args << " >out 2>err";
    const int status = std::system(cmd.str().c_str());
    RunResult r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir_ / "out");
    r.err = ReadFile(dir_ / "err");
    return r;
  }

  // Renders effect `digit` to a WAV file and returns its samples.
  std::vector<int16_t> Render(char digit, const std::string& name = "effect.wav") {
    const RunResult r = Run("VANTOREL_SOUND=wav:" + name, std::string(1, digit));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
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
    const char* args;
    std::string after_banner;
  };
  const Case cases[] = {
      {"", usage},
      {"0", only},
      {"x", only},
      {"''", only},  // an empty first argument
      {"-1", only},
      {"10", "Uhhiiiuhhiiiuhhii...\n"},  // only the first character counts
      {"2", "grgrsfsdfrfgsfdlkjf...\n"},
      {"3", "Uhiiiiiiuhhhuuuuuu...\n"},
      {"4 5 6", "S.O.S.\n"},  // further arguments are ignored
      {"5", "Space.\n"},
      {"6", "Space..\n"},
      {"7abc", "Space...\n"},
      {"8", "Racercar drive-by\n"},
      {"9", "Contruction\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = Run("VANTOREL_SOUND=wav:x.wav", c.args);
    EXPECT_EQ(r.out, kBanner + c.after_banner) << "args: " << c.args;
    EXPECT_EQ(r.exit_code, 0) << "args: " << c.args;
    EXPECT_EQ(r.err, "") << "args: " << c.args;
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
  return (rising.size() - 1) * double(kRate) / double(rising.back() - rising.front());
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

// The effects' random numbers, from their definition.
class Lcg {
 public:
  uint32_t Next(uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return uint32_t((uint64_t(seed_) * n) >> 32);
  }

 private:
  uint32_t seed_ = 0;
};

// What the speaker must sound when driven by tone(f), silence and wait(ms):
// each tone restarts timer channel 2 with divisor 1193181 div f, and the
// square wave starts high; a tone of 18 Hz or less leaves the speaker as it
// is. Compare() checks every sample: silent segments are 0, sounding ones
// have the wave's sign, except within one sample of an edge of the wave.
class ExpectedSpeaker {
 public:
  void Tone(uint32_t f) {
    if (f <= 18) {
      ++ignored_tones_;
      return;
    }
    segments_.push_back({frames_, kToneClock / f});
  }
  void Silence() { segments_.push_back({frames_, 0}); }
  void Wait(uint32_t ms) { frames_ += uint64_t(ms) * kRate / 1000; }

  int IgnoredTones() const { return ignored_tones_; }

  // Empty when the samples match; otherwise where they first do not.
  std::string Compare(const std::vector<int16_t>& s) const {
    if (s.size() != frames_) return "length " + std::to_string(s.size()) + ", expected " + std::to_string(frames_);
    for (size_t i = 0; i < segments_.size(); ++i) {
      const Segment& seg = segments_[i];
      const uint64_t end = i + 1 < segments_.size() ? segments_[i + 1].start : frames_;
      for (uint64_t n = seg.start; n < end; ++n) {
        const int expected = ExpectedSign(seg, n);
        const int got = s[n] > 0 ? 1 : s[n] < 0 ? -1 : 0;
        if (expected != 2 && got != expected) {
          return "sample " + std::to_string(n) + " of segment " + std::to_string(i) + " (divisor " +
                 std::to_string(seg.divisor) + ", from sample " + std::to_string(seg.start) + ") has sign " +
                 std::to_string(got) + ", expected " + std::to_string(expected);
        }
      }
    }
    return "";
  }

 private:
  struct Segment {
    uint64_t start;
    uint32_t divisor;  // 0: silent
  };

  // 1 high, -1 low, 0 silent, 2 too near an edge to tell.
  static int ExpectedSign(const Segment& seg, uint64_t n) {
    if (seg.divisor == 0) return 0;
    const double d = seg.divisor, high = std::ceil(d / 2);
    const double phase = std::fmod(double(n - seg.start) * kTimerHz / kRate, d);
    const double edge_ticks = std::min({phase, std::fabs(phase - high), d - phase});
    if (n > seg.start && edge_ticks * kRate / kTimerHz < 1.0) return 2;
    return phase < high ? 1 : -1;
  }

  std::vector<Segment> segments_;
  uint64_t frames_ = 0;
  int ignored_tones_ = 0;
};

// Calls step(f) for f = from to to, both included.
void Sweep(int from, int to, const std::function<void(int)>& step) {
  for (int f = from;; f += to < from ? -1 : 1) {
    step(f);
    if (f == to) break;
  }
}

// Each effect's sequence, as the effects are defined, followed by the final silence.
ExpectedSpeaker ExpectedEffect(char digit) {
  ExpectedSpeaker sp;
  Lcg random;
  auto tone_wait = [&](int f, int ms) { sp.Tone(f), sp.Wait(ms); };
  switch (digit) {
    case '1':
      for (int i = 0; i < 3; ++i) {
        Sweep(1000, 1200, [&](int f) { tone_wait(f, 1); });
        Sweep(1200, 1000, [&](int f) { tone_wait(f, 1); });
      }
      break;
    case '2':
      for (int i = 0; i < 100; ++i) tone_wait(random.Next(1000) + 500, 10);
      break;
    case '3':
      Sweep(1400, 1800, [&](int f) { tone_wait(f, 1); });
      sp.Silence(), sp.Wait(200);
      Sweep(1400, 800, [&](int f) { tone_wait(f, 1); });
      break;
    case '4':
      for (auto [d, g] : {std::pair{80, 100}, {80, 100}, {80, 300}, {150, 100}, {150, 100}, {150, 300}, {80, 100},
                          {80, 100}, {80, 300}}) {
        tone_wait(700, d);
        sp.Silence(), sp.Wait(g);
      }
      break;
    case '5':
      Sweep(800, 1200, [&](int f) { tone_wait(f, 1), tone_wait(f - 100, 1); });
      break;
    case '6':
      Sweep(800, 1200, [&](int f) { tone_wait(f, 1), tone_wait(f - 100, 1), tone_wait(random.Next(f), 1); });
      break;
    case '7':
      Sweep(800, 1200, [&](int f) {
        tone_wait(f, random.Next(5) + 1);
        tone_wait(1500 - f, 1);
        tone_wait(random.Next(f) + 400, 1);
      });
      break;
    case '8':
      Sweep(800, 1200, [&](int f) { tone_wait(f, 2), tone_wait(1500 - f, 2); });
      break;
    case '9':
      Sweep(1200, 800, [&](int f) { tone_wait(f, 2), tone_wait(1300 - f, 2); });
      break;
  }
  sp.Silence();
  return sp;
}

TEST_F(VSound, EverySegmentHasItsFrequencyAndDuration) {
  for (char digit : std::string("123456789")) {
    EXPECT_EQ(ExpectedEffect(digit).Compare(Render(digit)), "") << "effect " << digit;
  }
}

TEST_F(VSound, TonesBelow19HzLeaveThePreviousToneSounding) {
  const ExpectedSpeaker expected = ExpectedEffect('6');
  ASSERT_GT(expected.IgnoredTones(), 0);  // random(f) does come out below 19
  EXPECT_EQ(expected.Compare(Render('6')), "");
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
  const RunResult r = Run("", "4");  // no VANTOREL_SOUND: ALSA, since the device opens
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + "S.O.S.\n");
  EXPECT_EQ(r.err, "");
  const auto played = RawSamples(ReadFile(dir_ / "alsa.raw"));
  const auto spans = SoundingSpans(played);
  ASSERT_EQ(spans.size(), rendered.size());
  // Real time may stretch a tone or a gap: when the program is held up, the
  // player carries the current output on rather than run dry. Nothing is
  // ever cut short.
  constexpr double kStretch = kRate / 10.0;  // 100 ms: a heavily loaded machine
  auto expect_stretched = [&](size_t played_frames, size_t rendered_frames, const std::string& what) {
    EXPECT_GE(played_frames, rendered_frames) << what;
    EXPECT_LE(double(played_frames), rendered_frames + kStretch) << what;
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
  const char* envs[] = {"", "VANTOREL_SOUND=alsa", "VANTOREL_SOUND=wav:no/such/dir/x.wav", "VANTOREL_SOUND=pulse"};
  for (const char* env : envs) {
    const RunResult r = Run(env, "2");
    EXPECT_EQ(r.exit_code, 0) << env;
    EXPECT_EQ(r.out, std::string(kBanner) + "grgrsfsdfrfgsfdlkjf...\n") << env;
    EXPECT_TRUE(r.err.starts_with("sound: ")) << env << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << env << ": " << r.err;
    EXPECT_LE(r.err.size(), 80u) << "a notice fits in 79 columns: " << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

}  // namespace
}  // namespace sounds
