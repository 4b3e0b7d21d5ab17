#include "platform/sound/sound.h"

#include <cstdlib>
#include <memory>

#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/process/exit.h"
#include "platform/sound/sound_backend.h"
#include "platform/terminal/console.h"
#include "platform/terminal/wait.h"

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
// Input waits closer together than this belong to one key wait (a program
// polls in a loop): the time between them is waiting too.
constexpr uint64_t kPollGapUs = 50000;

struct Timeline {
  bool choice_read = false;
  SoundChoice choice;
  bool opened = false;  // an opening was tried: the backend, if any, lives
  bool finished = false;
  std::unique_ptr<SoundBackend> backend;
  uint64_t render_start_us = 0;  // a file render's first wait, on the monotonic clock
  uint64_t rendered_ms = 0;      // the waits it has added up since
  uint64_t input_waited_until_us = 0;  // end of the last input wait; 0 after a sleep
  uint64_t input_wait_us = 0;          // input wait not yet added to a file render (below 1 ms)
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

// Lets `ms` milliseconds of the timeline pass. Returns true when the wait is
// done (played out in audio frames, or added to a file render); false when
// the caller must still sleep: no timeline keeps time, or a file render has
// run too far ahead of the real clock.
bool SoundWait(uint32_t ms) {
  auto& t = TheTimeline();
  t.input_waited_until_us = 0;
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

// The program waited for input from `start_us` to `end_us`
// (MonotonicMicros): a file render adds that time.
void SoundInputWait(uint64_t start_us, uint64_t end_us) {
  auto& t = TheTimeline();
  // ALSA carries the output on by itself while nobody adds frames; a file
  // render has only the time it is given.
  if (!t.backend || Choice().kind != SoundBackendKind::Wav) return;
  const bool same_wait = t.input_waited_until_us != 0 && start_us >= t.input_waited_until_us &&
                         start_us - t.input_waited_until_us <= kPollGapUs;
  const uint64_t from = same_wait ? t.input_waited_until_us : start_us;
  t.input_waited_until_us = end_us;
  t.input_wait_us += end_us > from ? end_us - from : 0;
  const uint64_t ms = t.input_wait_us / 1000;
  if (ms == 0) return;
  t.input_wait_us %= 1000;
  if (t.rendered_ms == 0) t.render_start_us = from;
  t.rendered_ms += ms;
  t.backend->Wait(static_cast<uint32_t>(ms));
}

}  // namespace

void SoundChange(const SpeakerOutput& output) {
  // Programming the timer or clearing the gate while nothing sounds changes
  // nothing audible: the backend waits for the first tone (the clock-rate
  // measurement runs channel 2 with the speaker off).
  if (!output.sounding && !TheTimeline().backend) return;
  if (auto* backend = OpenedBackend()) backend->Change(output);
}

void KeepTimeOfWaits(Machine& machine) {
  machine.ChainFunctionService(kWaitVector, kWaitFunction, [](Machine& m, Regs& r, const InterruptService& sleep) {
    if (SoundWait(WaitMicros(r) / 1000)) {
      r.set_carry(false);
      return;
    }
    sleep(m, r);
  });
  machine.ChainFunctionService(kWaitVector, kDeviceBusyFunction,
                               [](Machine& m, Regs& r, const InterruptService& busy) {
                                 const bool key_wait = r.al() == kKeyboardDevice;
                                 const uint64_t start_us = MonotonicMicros();
                                 busy(m, r);
                                 if (key_wait) SoundInputWait(start_us, MonotonicMicros());
                               });
}

void SoundFinish() {
  auto& t = TheTimeline();
  t.finished = true;
  if (t.backend) t.backend->Finish();
  t.backend.reset();
}

}  // namespace platform
