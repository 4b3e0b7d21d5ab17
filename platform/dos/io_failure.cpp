/*
 * Remembers why the last file operation failed and words the notices about it. Failing code notes
 * a reason first, and a later report on the same thread prints it, because both the reason and the
 * case ambiguity are kept per thread. A lookup's ambiguity waits separately until an ENOENT is
 * noted, and then replaces the system's text.
 */
#include "platform/dos/io_failure.h"

#include <errno.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/process/exit.h"

namespace platform {

namespace {

std::string& LastReason() {
  thread_local std::string reason;
  return reason;
}

// Set by a lookup that found several entries differing only in case, until
// the next lookup.
std::string& CaseAmbiguity() {
  thread_local std::string ambiguity;
  return ambiguity;
}

// Names beyond these are counted, not listed.
constexpr size_t kListedEntries = 3;

}  // namespace

void NoteFailure(int err) {
  const std::string& ambiguity = CaseAmbiguity();
  // Other errors keep their own text, since the ambiguity explains only why a name was not found.
  LastReason() = err == ENOENT && !ambiguity.empty() ? ambiguity : std::string(std::strerror(err));
}

void NoteFailure(std::string_view reason) { LastReason() = reason; }

uint16_t DosErrorNoted(int err) {
  NoteFailure(err);
  return DosErrorFromErrno(err);
}

void NoteCaseAmbiguity(std::vector<std::string> entries) {
  // Sorted so that the notice does not depend on the order in which the entries were found.
  std::sort(entries.begin(), entries.end());
  std::string reason = "several files differ only in case (";
  for (size_t i = 0; i < entries.size() && i < kListedEntries; ++i) reason += (i ? ", " : "") + entries[i];
  // Five entries give three names and "and 2 more".
  if (entries.size() > kListedEntries) reason += " and " + std::to_string(entries.size() - kListedEntries) + " more";
  CaseAmbiguity() = reason + ")";
}

void ForgetCaseAmbiguity() { CaseAmbiguity().clear(); }

void ReportFailureReason(std::string_view file_name) {
  if (LastReason().empty()) return;
  Notice(file_name, LastReason());
}

void ReportNotice(std::string_view file_name, std::string_view text) { Notice(file_name, text); }

std::string IoFailureMessage(uint16_t dos_error) {
  return std::string(DosErrorText(dos_error)) + " (DOS error " + std::to_string(dos_error) + ")";
}

void ReportIoFailure(std::string_view file_name, uint16_t dos_error) { Notice(file_name, IoFailureMessage(dos_error)); }

void IoFailure(std::string_view file_name, uint16_t dos_error) {
  ReportIoFailure(file_name, dos_error);
  // An exit code of 0 would signal success, so a failure without a DOS code ends with 1.
  Exit(dos_error == 0 ? 1 : dos_error);
}

}  // namespace platform
