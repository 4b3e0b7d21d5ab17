#pragma once
// The sound timeline: what the PC speaker sounds, as a sequence of tones and
// silences in time, played or written by one backend chosen by
// VANTOREL_SOUND:
//   alsa       play on the ALSA default playback device, in real time;
//   wav:PATH   write the timeline to PATH as a 16-bit mono PCM WAV file;
//              time passes through waits (SleepMs), which return at once,
//              so a render is quick and the same on every run (once a
//              render is 10 s ahead of the real clock, waits sleep again);
//              while the program waits for a key, the render's time
//              follows the real clock (the tone of a key-driven test);
//   off        no sound; waits sleep.
// Unset or empty: ALSA when a playback device opens, otherwise off, said in
// one line on stderr. The backend opens when the speaker first sounds
// (programming the timer with the speaker off opens nothing); the
// timeline ends (the last tone or silence written, the device drained) at
// exit through the platform's cleanups, or by SoundFinish.
//
// Programs do not call this directly: they drive ports 42h, 43h and 61h
// (platform/sound/speaker_ports.h, or the console kit's SpeakerTone in
// platform/sound/speaker.h) and wait with SleepMs (platform/terminal/wait.h);
// the timeline takes part in the machine's waits by chaining in front of
// them (KeepTimeOfWaits).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sound/speaker_ports.h"

namespace platform {

class Machine;

enum class SoundBackendKind { Automatic, Alsa, Wav, Off };

struct SoundChoice {
  SoundBackendKind kind = SoundBackendKind::Automatic;
  std::string wav_path;  // for Wav
};

// Reads a VANTOREL_SOUND value; nullopt when it names no backend.
std::optional<SoundChoice> ParseSoundChoice(std::string_view value);

// The speaker's output changes now, at the timeline's current point.
void SoundChange(const SpeakerOutput& output);

// Chains the timeline in front of the machine's waits (platform/terminal/wait.h):
//   the wait (INT 15h AH = 86h) is the timeline's time: played out in audio
//     frames, or added to a file render, which returns at once; the sleep
//     goes on only where no timeline keeps time, or once a file render has
//     run too far ahead of the real clock;
//   the wait for a key (INT 15h AX = 9002h) takes real time, which a file
//     render adds as it passed (waits less than 50 ms apart count as one,
//     with the time between them), so that a tone sounding while a program
//     waits for a key lasts as long as the wait.
void KeepTimeOfWaits(Machine& machine);

// Ends the timeline: writes or plays out everything up to now and closes
// the backend. Later changes and waits find the sound off.
void SoundFinish();

}  // namespace platform
