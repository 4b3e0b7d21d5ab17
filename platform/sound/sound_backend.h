#pragma once
// Backends of the sound timeline (platform/sound/sound.h). Each renders the
// speaker's output with a SquareWave and keeps the timeline's time its own
// way: a file render counts frames, ALSA plays them in real time.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/speaker_ports.h"

namespace platform {

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual void Change(const SpeakerOutput& output) = 0;
  virtual void Wait(uint32_t ms) = 0;
  // Writes or plays out the timeline up to now and releases the device or
  // file; a second call does nothing.
  virtual void Finish() = 0;
};

// A backend, or why none could be opened.
struct SoundBackendOpening {
  std::unique_ptr<SoundBackend> backend;
  std::string error;
};

SoundBackendOpening OpenWavBackend(const std::string& path);
SoundBackendOpening OpenAlsaBackend();

}  // namespace platform
