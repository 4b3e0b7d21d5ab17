/*
 * Checks how the sound setting's text is parsed: accepted words and the wav: prefix with its path,
 * against values that must be refused.
 */
#include <gtest/gtest.h>

#include "platform/sound/sound.h"

namespace platform {
namespace {

TEST(SoundChoice, ReadsTheEnvironmentValue) {
  struct Case {
    const char* value;
    bool valid;
    SoundBackendKind kind;
    const char* wav_path;
  };
  // value              valid  kind                           wav_path
  const Case cases[] = {
      {"",                 true,  SoundBackendKind::Automatic, ""},
      {"alsa",             true,  SoundBackendKind::Alsa,      ""},
      {"off",              true,  SoundBackendKind::Off,       ""},
      {"wav:out.wav",      true,  SoundBackendKind::Wav,       "out.wav"},
      {"wav:/tmp/a b.wav", true,  SoundBackendKind::Wav,       "/tmp/a b.wav"},
      {"wav:",             false, SoundBackendKind::Off,       ""},
      {"wav",              false, SoundBackendKind::Off,       ""},
      {"ALSA",             false, SoundBackendKind::Off,       ""},
      {"pulse",            false, SoundBackendKind::Off,       ""},
  };
  for (const auto& c : cases) {
    auto choice = ParseSoundChoice(c.value);
    // Ends the test at the first wrong verdict, before an absent choice could be dereferenced.
    ASSERT_EQ(choice.has_value(), c.valid) << c.value;
    // A refused value has no choice to compare, so kind and wav_path in the invalid rows are
    // fillers.
    if (!choice) continue;
    EXPECT_EQ(choice->kind, c.kind) << c.value;
    EXPECT_EQ(choice->wav_path, c.wav_path) << c.value;
  }
}

}  // namespace
}  // namespace platform
