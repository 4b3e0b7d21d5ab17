#pragma once
// Standard input and standard output as v-code's data ("-" as a name).
//
// A seam of v-code's own until the platform opens "-" (and the names of the
// program's descriptors and of devices) as streams itself: then these two
// calls give way to it, and this is the only file of V-CODE that reaches
// Linux directly.

#include "platform/dos/dos_files.h"

namespace uucode {

// Standard input, to read as a stream.
platform::DosFile StandardInputStream();

// Standard output, to write data to. From this call on every screen text
// (banner, echo lines, progress, messages) goes to standard error, so the
// data stay clean; call it before the first screen text. A descriptor that
// cannot be had is an input/output failure (the program ends).
platform::DosFile StandardOutputForData();

}  // namespace uucode
