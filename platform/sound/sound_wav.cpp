// The file backend: the timeline as a 16-bit mono PCM WAV file. Samples are
// streamed as the waits come; the header's two sizes are filled in when the
// timeline ends.
//
// Header (44 bytes, little-endian):
//   "RIFF" size-8 "WAVE" | "fmt " 16 format=1 channels=1 rate byte-rate
//   block-align=2 bits=16 | "data" data-size

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/sound/sound_backend.h"
#include "platform/sound/square_wave.h"
#include "platform/terminal/console.h"

namespace platform {

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kBytesPerFrame = 2;
// The RIFF sizes are 32-bit: a render stops growing before they overflow.
constexpr uint64_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - kHeaderBytes;

using WavHeaderBytes = std::array<uint8_t, kHeaderBytes>;

// Writes little-endian fields one after another.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(uint8_t* out) : out_(out) {}
  void Put16(uint32_t v) {
    *out_++ = static_cast<uint8_t>(v);
    *out_++ = static_cast<uint8_t>(v >> 8);
  }
  void Put32(uint32_t v) {
    Put16(v & 0xFFFF);
    Put16(v >> 16);
  }
  void PutTag(const char (&tag)[5]) {
    std::memcpy(out_, tag, 4);
    out_ += 4;
  }

 private:
  uint8_t* out_;
};

WavHeaderBytes WavHeader(uint32_t data_bytes) {
  WavHeaderBytes h{};
  LittleEndianWriter w(h.data());
  w.PutTag("RIFF");
  w.Put32(kHeaderBytes - 8 + data_bytes);
  w.PutTag("WAVE");
  w.PutTag("fmt ");
  w.Put32(16);
  w.Put16(1);  // PCM
  w.Put16(1);  // mono
  w.Put32(kSoundSampleRate);
  w.Put32(kSoundSampleRate * kBytesPerFrame);
  w.Put16(kBytesPerFrame);
  w.Put16(16);
  w.PutTag("data");
  w.Put32(data_bytes);
  return h;
}

class WavBackend final : public SoundBackend {
 public:
  WavBackend(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  ~WavBackend() override { Finish(); }

  void Change(const SpeakerOutput& output) override { wave_.Set(output); }

  void Wait(uint32_t ms) override {
    constexpr size_t kChunkFrames = 4096;
    std::array<int16_t, kChunkFrames> samples;
    std::array<uint8_t, kChunkFrames * kBytesPerFrame> bytes;
    for (uint64_t left = FramesForMs(ms); left > 0 && file_;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, kChunkFrames));
      if (data_bytes_ + n * kBytesPerFrame > kMaxDataBytes) {
        Fail("the file is full");
        return;
      }
      wave_.Render({samples.data(), n});
      LittleEndianWriter w(bytes.data());
      for (size_t i = 0; i < n; ++i) w.Put16(static_cast<uint16_t>(samples[i]));
      if (std::fwrite(bytes.data(), 1, n * kBytesPerFrame, file_) != n * kBytesPerFrame) {
        Fail(std::strerror(errno));
        return;
      }
      data_bytes_ += n * kBytesPerFrame;
      left -= n;
    }
    // Keep the sizes in the header about right while the render goes on,
    // so that a program killed mid-way leaves a file that plays.
    if (file_ && data_bytes_ - header_data_bytes_ >= kHeaderRefreshBytes) {
      const long end = std::ftell(file_);
      if (!WriteHeader() || std::fseek(file_, end, SEEK_SET) != 0) Fail(std::strerror(errno));
    }
  }

  void Finish() override {
    if (!file_) return;
    const bool ok = WriteHeader();
    const int close_result = std::fclose(file_);
    file_ = nullptr;
    if (!ok || close_result != 0) ConsoleNotice("sound: cannot finish " + path_ + ": " + std::strerror(errno));
  }

 private:
  static constexpr uint64_t kHeaderRefreshBytes = kSoundSampleRate * kBytesPerFrame;  // a second of sound

  bool WriteHeader() {
    const auto header = WavHeader(static_cast<uint32_t>(data_bytes_));
    header_data_bytes_ = data_bytes_;
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), file_) == header.size();
  }

  // Stops the render where it is, with a header that matches what was written.
  void Fail(const std::string& why) {
    ConsoleNotice("sound: cannot write " + path_ + ": " + why + "; the sound stops there");
    Finish();
  }

  std::FILE* file_;
  std::string path_;
  SquareWave wave_;
  uint64_t data_bytes_ = 0;
  uint64_t header_data_bytes_ = 0;  // the data size the header last said
};

}  // namespace

SoundBackendOpening OpenWavBackend(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {nullptr, "cannot create " + path + ": " + std::strerror(errno)};
  const auto header = WavHeader(0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    std::fclose(file);
    return {nullptr, "cannot write " + path + ": " + std::strerror(errno)};
  }
  return {std::make_unique<WavBackend>(file, path), {}};
}

}  // namespace platform
