#pragma once
// The end of a run after an input/output failure that the utility does not
// check itself: one line on standard error naming the file and the error,
// then the DOS error number as exit code.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The report line, e.g. "v-cfg: CONFIG.TXT: Disk full (DOS error 39)".
std::string IoFailureReport(std::string_view file_name, uint16_t dos_error);

// Writes the report and ends the program with exit code `dos_error`.
[[noreturn]] void IoFailure(std::string_view file_name, uint16_t dos_error);

// How the report reaches standard error. The console sets a writer that
// shows the name's bytes as visible characters in the locale's character
// set; without one, every byte outside printable ASCII is written as "?".
using ReportWriter = void (*)(std::string_view line);
void SetIoFailureWriter(ReportWriter writer);

// The program name used in platform reports (set from argv[0]).
void SetProgramName(std::string_view name);
std::string_view ProgramName();

}  // namespace platform
