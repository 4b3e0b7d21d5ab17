// Any sequence of speaker changes and waits, written by the WAV backend:
// the file is a 44-byte PCM header whose sizes match the data, then exactly
// the frames of the waits, each sample what the square wave renders for
// that moment (so chunking and byte order cannot lose or move a sample),
// and 0 only while the speaker is silent.
//
// Input: 3 bytes per step, at most 64 steps. Byte 0 bit 7 clear: a wait of
// 1 to 40 milliseconds (byte 1), short so that a run stays fast; set: a
// change, sounding when bit 0, restarting when bit 1, divisor bytes 1-2.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound/sound_backend.h"
#include "platform/sound/square_wave.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// In the working directory: the smoke run gives each target its own
// folder, in memory where it can, and removes it.
const std::string& WavPath() {
  static const std::string path = [] {
    char pattern[] = "vantorel-wav-fuzz-XXXXXX";
    const int fd = mkstemp(pattern);
    Check(fd >= 0);
    close(fd);
    return std::string(pattern);
  }();
  return path;
}

struct Step {
  bool change;
  platform::SpeakerOutput output;
  uint32_t wait_ms;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Step> steps;
  for (size_t at = 0; at + 3 <= size && steps.size() < 64; at += 3) {
    Step s{};
    s.change = (data[at] & 0x80) != 0;
    if (s.change) {
      s.output.sounding = (data[at] & 1) != 0;
      s.output.restart = (data[at] & 2) != 0;
      const uint32_t count = data[at + 1] | uint32_t{data[at + 2]} << 8;
      s.output.divisor = count == 0 ? 65536 : count;
    } else {
      s.wait_ms = data[at + 1] % 40 + 1;
    }
    steps.push_back(s);
  }

  auto opening = platform::OpenWavBackend(WavPath());
  Check(opening.backend != nullptr);
  platform::SquareWave reference;
  std::vector<int16_t> expected;
  bool sounding = false;
  for (const Step& s : steps) {
    if (s.change) {
      opening.backend->Change(s.output);
      reference.Set(s.output);
      sounding = s.output.sounding;
      continue;
    }
    opening.backend->Wait(s.wait_ms);
    std::vector<int16_t> frames(platform::FramesForMs(s.wait_ms));
    reference.Render(frames);
    for (int16_t f : frames) Check((f == 0) == !sounding);
    expected.insert(expected.end(), frames.begin(), frames.end());
  }
  opening.backend->Finish();

  std::ifstream in(WavPath(), std::ios::binary);
  const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  const size_t data_bytes = expected.size() * 2;
  Check(file.size() == 44 + data_bytes);
  Check(std::string(file.begin(), file.begin() + 4) == "RIFF" && Le(file, 4, 4) == 36 + data_bytes);
  Check(std::string(file.begin() + 8, file.begin() + 16) == "WAVEfmt ");
  Check(Le(file, 16, 4) == 16 && Le(file, 20, 2) == 1 && Le(file, 22, 2) == 1);
  Check(Le(file, 24, 4) == platform::kSoundSampleRate && Le(file, 28, 4) == platform::kSoundSampleRate * 2);
  Check(Le(file, 32, 2) == 2 && Le(file, 34, 2) == 16);
  Check(std::string(file.begin() + 36, file.begin() + 40) == "data" && Le(file, 40, 4) == data_bytes);
  for (size_t i = 0; i < expected.size(); ++i) {
    Check(static_cast<int16_t>(Le(file, 44 + 2 * i, 2)) == expected[i]);
  }
  return 0;
}
