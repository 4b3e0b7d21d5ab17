#pragma once
// Failures of the file services: the reason the system gave for the last
// one, the line that adds it where a utility's own message gives none, and
// the end of a run after an input/output failure that the utility does not
// check itself (one line on standard error naming the file and the error,
// then the DOS error number as exit code). The lines are notices
// (process/notice.h): the program's name first, the file's name as the
// user typed it, at most 79 columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/notice.h"

namespace platform {

// Keeps the reason of a failure of the file services: the system's text for
// `err` ("Permission denied"), or a refusal of the services' own.
void NoteFailure(int err);
void NoteFailure(std::string_view reason);
// Notes the system's reason for `err` and gives its DOS error number.
uint16_t DosErrorNoted(int err);

// A name that matched several entries differing only in case, none of them
// exactly: until the next lookup (ForgetCaseAmbiguity), a failure to find
// it (ENOENT) gives this reason instead, "several files differ only in
// case (MY.CFG, My.cfg)". `entries` as on disk.
void NoteCaseAmbiguity(std::vector<std::string> entries);
void ForgetCaseAmbiguity();

// One line on standard error with the reason of the last failure, e.g.
// "v-cfg: my.cfg: Permission denied", for a message that names the file
// without saying why ("Error opening: "). Nothing when no reason is known.
void ReportFailureReason(std::string_view file_name);

// One line on standard error about a file that was written all the same,
// e.g. "v-cfg: VANTOREL.CFG: its 1 other hard link keeps the old contents".
void ReportNotice(std::string_view file_name, std::string_view text);

// The report's message after the name: "Disk full (DOS error 39)".
std::string IoFailureMessage(uint16_t dos_error);
// The report line, "v-cfg: CONFIG.TXT: Disk full (DOS error 39)", on stderr.
void ReportIoFailure(std::string_view file_name, uint16_t dos_error);

// Writes the report and ends the program with exit code `dos_error`.
[[noreturn]] void IoFailure(std::string_view file_name, uint16_t dos_error);

}  // namespace platform
