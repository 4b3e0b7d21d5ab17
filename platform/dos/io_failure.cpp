#include "platform/dos/io_failure.h"

#include <cstdio>
#include <cstring>

#include "platform/dos/cp437.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/exit.h"

namespace platform {

namespace {
std::string& ProgramNameStorage() {
  static std::string name = "vantorel";
  return name;
}

std::string& LastReason() {
  thread_local std::string reason;
  return reason;
}
}  // namespace

void NoteFailure(int err) { LastReason() = std::strerror(err); }

void NoteFailure(std::string_view reason) { LastReason() = reason; }

std::string_view LastFailureReason() { return LastReason(); }

void ReportFailureReason(std::string_view file_name) {
  if (LastReason().empty()) return;
  const std::string line = std::string(ProgramName()) + ": " + Cp437ToUtf8(file_name) + ": " + LastReason();
  std::fprintf(stderr, "%s\n", line.c_str());
}

void SetProgramName(std::string_view name) {
  size_t slash = name.rfind('/');
  ProgramNameStorage() = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string_view ProgramName() { return ProgramNameStorage(); }

std::string IoFailureReport(std::string_view file_name, uint16_t dos_error) {
  std::string report(ProgramName());
  report += ": ";
  report += file_name;
  report += ": ";
  report += DosErrorText(dos_error);
  report += " (DOS error " + std::to_string(dos_error) + ")";
  return report;
}

void IoFailure(std::string_view file_name, uint16_t dos_error) {
  // The name is code page 437 text like everything the utilities handle.
  std::string line = IoFailureReport(Cp437ToUtf8(file_name), dos_error);
  std::fprintf(stderr, "%s\n", line.c_str());
  Exit(dos_error == 0 ? 1 : dos_error);
}

}  // namespace platform
