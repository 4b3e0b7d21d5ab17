// The ALSA backend: plays the timeline in real time on the default playback
// device.
//
// The program's waits put frames on the timeline; a player thread renders
// them in periods of 5 ms and writes them to the device, whose blocking
// write keeps the pace. A wait returns once the player is no more than
// kLeadFrames behind the timeline's end, so the program stays just ahead of
// the sound and every change lands on its exact frame. When the program
// stops putting frames on (it waits for a key with a tone sounding), the
// player carries the current output on by itself, one period at a time,
// just before the device would run dry. Every wait of both threads sleeps
// (condition variable, blocking write); nothing spins. The player never has
// more than kAheadFrames queued in the device (the device's own buffer is
// smaller, so its blocking write paces a real device), so a device that
// swallows frames at once still takes real time.
//
// libasound is loaded when the sound first opens: a program starts and runs
// without it, and the sound is then off.

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/machine/clock.h"
#include "platform/process/runtime_library.h"
#include "platform/sound/sound_backend.h"
#include "platform/sound/square_wave.h"

namespace platform {

namespace {

constexpr uint64_t kPeriodFrames = FramesForMs(5);
constexpr uint64_t kLeadFrames = FramesForMs(20);
constexpr uint64_t kAheadFrames = FramesForMs(50);
constexpr uint64_t kLowWaterFrames = FramesForMs(15);
constexpr unsigned kDeviceLatencyUs = 40000;

constexpr const char* kAlsaLibrary = "libasound.so.2";

void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// The functions of libasound that the backend calls, under their own names.
struct Alsa {
  explicit Alsa(RuntimeLibrary& library) {
    library.Resolve(snd_lib_error_set_handler, "snd_lib_error_set_handler");
    library.Resolve(snd_strerror, "snd_strerror");
    library.Resolve(snd_pcm_open, "snd_pcm_open");
    library.Resolve(snd_pcm_set_params, "snd_pcm_set_params");
    library.Resolve(snd_pcm_writei, "snd_pcm_writei");
    library.Resolve(snd_pcm_recover, "snd_pcm_recover");
    library.Resolve(snd_pcm_delay, "snd_pcm_delay");
    library.Resolve(snd_pcm_drain, "snd_pcm_drain");
    library.Resolve(snd_pcm_close, "snd_pcm_close");
  }
  decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler;
  decltype(&::snd_strerror) snd_strerror;
  decltype(&::snd_pcm_open) snd_pcm_open;
  decltype(&::snd_pcm_set_params) snd_pcm_set_params;
  decltype(&::snd_pcm_writei) snd_pcm_writei;
  decltype(&::snd_pcm_recover) snd_pcm_recover;
  decltype(&::snd_pcm_delay) snd_pcm_delay;
  decltype(&::snd_pcm_drain) snd_pcm_drain;
  decltype(&::snd_pcm_close) snd_pcm_close;
};

struct TimedChange {
  uint64_t frame;
  SpeakerOutput output;
};

class AlsaBackend final : public SoundBackend {
 public:
  AlsaBackend(const Alsa& alsa, snd_pcm_t* pcm) : alsa_(alsa), pcm_(pcm) {
    player_ = std::thread([this] { Play(); });
  }
  ~AlsaBackend() override { Finish(); }

  void Change(const SpeakerOutput& output) override {
    std::lock_guard lock(mutex_);
    changes_.push_back({timeline_, output});
    wake_.notify_all();
  }

  void Wait(uint32_t ms) override {
    std::unique_lock lock(mutex_);
    timeline_ += FramesForMs(ms);
    wake_.notify_all();
    wake_.wait(lock, [&] { return timeline_ <= played_ + kLeadFrames; });
  }

  void Finish() override {
    {
      std::lock_guard lock(mutex_);
      if (finishing_) return;
      finishing_ = true;
      wake_.notify_all();
    }
    player_.join();
    if (device_ok_) alsa_.snd_pcm_drain(pcm_);
    alsa_.snd_pcm_close(pcm_);
  }

 private:
  // Frames handed over but not yet heard. A device that buffers says so
  // itself; one that swallows frames at once (ALSA's null device) says 0,
  // and then the monotonic clock since the first frame stands in for it.
  uint64_t QueuedInDevice() const {
    snd_pcm_sframes_t delay = 0;
    if (device_ok_ && alsa_.snd_pcm_delay(pcm_, &delay) == 0 && delay > 0) return static_cast<uint64_t>(delay);
    const uint64_t clock_frames = (MonotonicMicros() - start_us_) * kSoundSampleRate / 1000000;
    return played_ > clock_frames ? played_ - clock_frames : 0;
  }

  static std::chrono::microseconds FramesToTime(uint64_t frames) {
    return std::chrono::microseconds(frames * 1000000 / kSoundSampleRate);
  }

  void Play() {
    std::vector<int16_t> samples(kPeriodFrames);
    std::unique_lock lock(mutex_);
    // Nothing sounds before the program's first change or wait. The device's
    // time starts with its first frame, however long after the opening that
    // comes or however late this thread first gets to run: a clock started
    // earlier would count the delay as played and carry the first tone on.
    wake_.wait(lock, [&] { return finishing_ || timeline_ > 0 || !changes_.empty(); });
    start_us_ = MonotonicMicros();
    for (;;) {
      const uint64_t queued = QueuedInDevice();
      if (played_ >= timeline_) {
        if (finishing_) break;
        // Nothing on the timeline: keep the current output sounding, but only
        // once the device is about to run dry, so that a late change still
        // lands in time.
        if (queued > kLowWaterFrames) {
          wake_.wait_for(lock, FramesToTime(queued - kLowWaterFrames));
          continue;
        }
        timeline_ = played_ + kPeriodFrames;
      }
      const uint64_t end = std::min(timeline_, played_ + kPeriodFrames);
      if (queued + (end - played_) > kAheadFrames) {
        wake_.wait_for(lock, FramesToTime(queued + (end - played_) - kAheadFrames));
        continue;
      }
      Render(samples.data(), end);
      const auto frames = static_cast<snd_pcm_uframes_t>(end - played_);
      lock.unlock();
      WriteToDevice(samples.data(), frames);
      lock.lock();
      played_ = end;
      wake_.notify_all();
    }
  }

  // Renders the frames from played_ to end, applying each change on its frame.
  void Render(int16_t* out, uint64_t end) {
    for (uint64_t pos = played_; pos < end;) {
      while (!changes_.empty() && changes_.front().frame <= pos) {
        wave_.Set(changes_.front().output);
        changes_.pop_front();
      }
      const uint64_t next = changes_.empty() ? end : std::min(end, changes_.front().frame);
      wave_.Render({out + (pos - played_), static_cast<size_t>(next - pos)});
      pos = next;
    }
  }

  // A device that fails stops sounding; the clock still keeps the time.
  void WriteToDevice(const int16_t* samples, snd_pcm_uframes_t frames) {
    while (device_ok_ && frames > 0) {
      snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, samples, frames);
      if (written < 0) {
        if (alsa_.snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) device_ok_ = false;
        continue;
      }
      samples += written;
      frames -= static_cast<snd_pcm_uframes_t>(written);
    }
  }

  const Alsa& alsa_;
  snd_pcm_t* pcm_;
  uint64_t start_us_ = 0;  // the player's: when the first frame went to the device
  bool device_ok_ = true;  // the player's own (with pcm_); read by Finish after the join

  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t timeline_ = 0;  // end of the timeline, in frames
  uint64_t played_ = 0;    // frames handed to the device
  bool finishing_ = false;
  std::deque<TimedChange> changes_;  // in frame order
  SquareWave wave_;                  // the player's

  std::thread player_;  // last: starts once everything above is made
};

}  // namespace

SoundBackendOpening OpenAlsaBackend() {
  const Alsa* alsa = LoadedFunctions<Alsa>(kAlsaLibrary);
  if (!alsa) return {nullptr, std::string(kAlsaLibrary) + " cannot be loaded"};
  alsa->snd_lib_error_set_handler(QuietAlsaErrors);  // failures are reported in one line of our own
  snd_pcm_t* pcm = nullptr;
  if (int err = alsa->snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0); err < 0) {
    return {nullptr, std::string("no playback device (") + alsa->snd_strerror(err) + ")"};
  }
  if (int err = alsa->snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                         kSoundSampleRate, 1, kDeviceLatencyUs);
      err < 0) {
    alsa->snd_pcm_close(pcm);
    return {nullptr, std::string("the device refuses 16-bit mono (") + alsa->snd_strerror(err) + ")"};
  }
  return {std::make_unique<AlsaBackend>(*alsa, pcm), {}};
}

}  // namespace platform
