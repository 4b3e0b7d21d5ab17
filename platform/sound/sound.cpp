#include "platform/sound/sound.h"

#include <cstdlib>
#include <memory>

#include "platform/machine/clock.h"
#include "platform/machine/exit.h"
#include "platform/sound/sound_backend.h"
#include "platform/terminal/console.h"

namespace platform {

std::optional<SoundChoice> ParseSoundChoice(std::string_view value) {
  constexpr std::string_view kWavPrefix = "wav:";
  if (value.empty()) return SoundChoice{};
  if (value == "alsa") return SoundChoice{SoundBackendKind::Alsa, {}};
  if (value == "off") return SoundChoice{SoundBackendKind::Off, {}};
  if (value.starts_with(kWavPrefix) && value.size() > kWavPrefix.size()) {
    return SoundChoice{SoundBackendKind::Wav, std::string(value.substr(kWavPrefix.size()))};
  }
  return std::nullopt;
}

namespace {

void SoundOffNotice(std::string_view why) {
  ConsoleNotice("sound: " + std::string(why) + "; no sound");
}

constexpr uint64_t kFileRenderLeadMs = 10000;

struct Timeline {
  bool choice_read = false;
  SoundChoice choice;
  bool opened = false;  // an opening was tried: the backend, if any, lives
  bool finished = false;
  std::unique_ptr<SoundBackend> backend;
  uint64_t render_start_us = 0;  // a file render's first wait, on the monotonic clock
  uint64_t rendered_ms = 0;      // the waits it has added up since
};

Timeline& TheTimeline() {
  static Timeline timeline;
  return timeline;
}

const SoundChoice& Choice() {
  auto& t = TheTimeline();
  if (!t.choice_read) {
    t.choice_read = true;
    const char* env = std::getenv("VANTOREL_SOUND");
    auto choice = ParseSoundChoice(env ? env : "");
    if (choice) {
      t.choice = *choice;
    } else {
      SoundOffNotice("VANTOREL_SOUND=" + std::string(env) + " is not alsa, wav:PATH or off");
      t.choice.kind = SoundBackendKind::Off;
    }
  }
  return t.choice;
}

SoundBackend* OpenedBackend() {
  auto& t = TheTimeline();
  if (t.opened || t.finished) return t.backend.get();
  t.opened = true;
  const SoundChoice& choice = Choice();
  SoundBackendOpening opening;
  switch (choice.kind) {
    case SoundBackendKind::Off:
      return nullptr;
    case SoundBackendKind::Wav:
      opening = OpenWavBackend(choice.wav_path);
      break;
    case SoundBackendKind::Automatic:
    case SoundBackendKind::Alsa:
      opening = OpenAlsaBackend();
      break;
  }
  if (!opening.backend) {
    SoundOffNotice(opening.error);
    return nullptr;
  }
  t.backend = std::move(opening.backend);
  AddCleanup(SoundFinish);
  return t.backend.get();
}

}  // namespace

void SoundChange(const SpeakerOutput& output) {
  if (auto* backend = OpenedBackend()) backend->Change(output);
}

bool SoundWait(uint32_t ms) {
  auto& t = TheTimeline();
  const bool file_render = Choice().kind == SoundBackendKind::Wav && !t.finished && (t.backend || !t.opened);
  if (t.backend) t.backend->Wait(ms);
  if (!file_render) return t.backend != nullptr;
  // A file render keeps its own time, even before the speaker first sounds,
  // and runs ahead of the real clock; but never more than kFileRenderLeadMs,
  // so that a program polling with short waits (a key loop) neither spins
  // nor grows the file faster than real time.
  const uint64_t now_us = MonotonicMicros();
  if (t.rendered_ms == 0) t.render_start_us = now_us;
  t.rendered_ms += ms;
  return t.rendered_ms <= (now_us - t.render_start_us) / 1000 + kFileRenderLeadMs;
}

void SoundFinish() {
  auto& t = TheTimeline();
  t.finished = true;
  if (t.backend) t.backend->Finish();
  t.backend.reset();
}

}  // namespace platform
