#pragma once
// Failures of the file services: the reason the system gave for the last
// one, the line that adds it where a utility's own message gives none, and
// the end of a run after an input/output failure that the utility does not
// check itself (one line on standard error naming the file and the error,
// then the DOS error number as exit code).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Keeps the reason of a failure of the file services: the system's text for
// `err` ("Permission denied"), or a refusal of the services' own.
void NoteFailure(int err);
void NoteFailure(std::string_view reason);
// Notes the system's reason for `err` and gives its DOS error number.
uint16_t DosErrorNoted(int err);

// One line on standard error with the reason of the last failure, e.g.
// "v-cfg: VANTOREL.CFG: Permission denied", for a message that names the
// file without saying why ("Error opening: "). Nothing when no reason is known.
void ReportFailureReason(std::string_view file_name);

// One line on standard error about a file that was written all the same,
// e.g. "v-cfg: VANTOREL.CFG: its 1 other hard link keeps the old contents".
void ReportNotice(std::string_view file_name, std::string_view text);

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
