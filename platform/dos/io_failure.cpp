#include "platform/dos/io_failure.h"

#include <errno.h>

#include <cstdio>
#include <cstring>

#include "platform/dos/dos_errors.h"
#include "platform/process/exit.h"

namespace platform {

namespace {

void WritePrintableAscii(std::string_view line) {
  std::string shown(line);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '?';
  }
  std::fprintf(stderr, "%s\n", shown.c_str());
}

ReportWriter report_writer = WritePrintableAscii;

std::string& LastReason() {
  thread_local std::string reason;
  return reason;
}

// The name that started the program, until argv[0] says otherwise.
std::string& ProgramNameStorage() {
  static std::string name = program_invocation_short_name;
  return name;
}

}  // namespace

void NoteFailure(int err) { LastReason() = std::strerror(err); }

void NoteFailure(std::string_view reason) { LastReason() = reason; }

uint16_t DosErrorNoted(int err) {
  NoteFailure(err);
  return DosErrorFromErrno(err);
}

void ReportFailureReason(std::string_view file_name) {
  if (LastReason().empty()) return;
  report_writer(std::string(ProgramName()) + ": " + std::string(file_name) + ": " + LastReason());
}

void ReportNotice(std::string_view file_name, std::string_view text) {
  report_writer(std::string(ProgramName()) + ": " + std::string(file_name) + ": " + std::string(text));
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

void SetIoFailureWriter(ReportWriter writer) { report_writer = writer; }

void IoFailure(std::string_view file_name, uint16_t dos_error) {
  report_writer(IoFailureReport(file_name, dos_error));
  Exit(dos_error == 0 ? 1 : dos_error);
}

}  // namespace platform
