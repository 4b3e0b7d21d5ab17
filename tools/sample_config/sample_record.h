#pragma once
// Valid configuration records with plausible values in every field, made by
// walking the layout tables. "Valid" means sealed, fingerprinted and made
// only of values that survive an export and an import unchanged: texts in
// multi-value lines and one-character texts are never empty, words hold no
// blanks, blank-coded texts no "_", characters are printable, node addresses
// fit in 20 characters and no line is longer than the import reads. Bytes that no keyword names, and the characters beyond each counted
// string's length, are random: the import must carry them along.

#include <cstdint>

#include "cfgtool/config_record.h"

namespace sample_config {

// The same seed always gives the same record.
cfgtool::ConfigRecord SampleRecord(std::uint64_t seed);

}  // namespace sample_config
