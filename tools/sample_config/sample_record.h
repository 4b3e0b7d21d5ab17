#pragma once
// Valid configuration records with plausible values in every field, made by
// walking the layout tables. "Valid" means sealed, fingerprinted and made
// only of values that survive an export and an import unchanged: texts in
// multi-value lines and one-character texts are never empty, words and
// characters hold no blanks, blank-coded texts no "_", node addresses fit in
// 20 characters and no line is longer than the import reads. Bytes that no
// keyword names, and the characters beyond each counted string's length,
// are random: the import must carry them along.

#include <cstdint>

#include "cfgtool/config_record.h"

namespace sample_config {

// What the texts and characters of a record are made of.
enum class TextBytes {
  Words,    // words and phrases of a terminal program's settings
  AnyByte,  // every byte value, 00h-FFh, where an encoding can carry it: no
            // blank in a word or a character, no "_" in a blank-coded text,
            // no blank first in a rest-of-line text. Such texts survive a
            // UTF-8 text only: 0Ah, 0Dh and 1Ah break a code page 437 one.
};

// The same seed always gives the same record.
cfgtool::ConfigRecord SampleRecord(std::uint64_t seed, TextBytes texts = TextBytes::Words);

}  // namespace sample_config
