#pragma once
// Reads the samples of a 16-bit mono PCM WAV file as the sound timeline's
// file backend writes it (44-byte header, then the data chunk).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace sounds::testing {

struct WavSamples {
  uint32_t sample_rate = 0;
  std::vector<int16_t> samples;
};

inline uint32_t LittleEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// nullopt unless the file is a well-formed mono 16-bit PCM WAV whose sizes match its length.
inline std::optional<WavSamples> ReadWavSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 44) return std::nullopt;
  auto tag = [&](size_t at, const char* t) { return std::string(b.begin() + at, b.begin() + at + 4) == t; };
  const uint32_t data_bytes = LittleEndian(b, 40, 4);
  if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || !tag(36, "data") ||
      LittleEndian(b, 4, 4) != b.size() - 8 || data_bytes != b.size() - 44 || LittleEndian(b, 20, 2) != 1 ||
      LittleEndian(b, 22, 2) != 1 || LittleEndian(b, 34, 2) != 16) {
    return std::nullopt;
  }
  WavSamples wav;
  wav.sample_rate = LittleEndian(b, 24, 4);
  for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(LittleEndian(b, at, 2)));
  return wav;
}

}  // namespace sounds::testing
