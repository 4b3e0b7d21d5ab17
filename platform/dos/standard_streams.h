#pragma once
// Names that stand for streams rather than files: "-" for standard input
// or output, a name of one of the program's own descriptors (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N), and a character device or a
// FIFO (/dev/null, /dev/tty, a named pipe), each also through links that
// may be followed (file_place.h). A stream is read or written where it is,
// never replaced by a file.
//
// Where standard output carries a program's data, the program's text (its
// banner, progress and messages) goes to standard error instead, so that
// the data stays clean: ReserveStandardOutputForData.

#include <cstdint>
#include <string_view>

#include "platform/dos/dos_path.h"
#include "platform/dos/file_place.h"

namespace platform {

// "-": standard input where a name is read, standard output where one is
// written. A file of that name is named "./-".
bool IsStandardStreamName(std::string_view dos_path);

// What a name stands for as a stream.
struct StreamName {
  enum class Kind {
    None,        // a file (or nothing yet): read or replaced as a file
    Descriptor,  // one of the program's own descriptors: `fd`
    Device,      // a character device or a FIFO at `place`
  };
  Kind kind = Kind::None;
  int fd = -1;
  FilePlace place;
};

// Follows the name's links, one at a time, as far as they may be followed,
// and tells where they end: at a program's descriptor (a number in this
// process's /proc/PID/fd; descriptor 1 is where standard output went, see
// StandardOutputFd), at a device or FIFO, or at neither. The name is found
// under `rule`. nullopt, with the error and its reason noted, for a
// descriptor that the program was not given or that is not open: a
// descriptor the program opened itself is no name of the caller's.
std::optional<StreamName> StreamNamed(std::string_view dos_path, NameRule rule, uint16_t* error);

// Moves standard output to a descriptor of its own, for the data, and
// leads descriptor 1 to standard error, where the console then writes
// everything the program shows (to /dev/null when standard error is
// closed). Call it before anything is written to the console; again does
// nothing.
void ReserveStandardOutputForData();

// The descriptor of the data that goes to standard output: 1, or where
// ReserveStandardOutputForData moved it.
int StandardOutputFd();

}  // namespace platform
