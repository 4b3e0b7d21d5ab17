#include "platform/terminal/terminal_capabilities.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/process/runtime_library.h"

namespace platform {

namespace {

constexpr const char* kTinfoLibrary = "libtinfo.so.6";

// The calls of libtinfo that read an entry and let it go again (term.h
// declares them; the header is not needed to build the tools). The entry
// (ncurses' TERMINAL) is opaque here.
struct Tinfo {
  explicit Tinfo(RuntimeLibrary& library) {
    library.Resolve(setupterm, "setupterm");
    library.Resolve(tigetstr, "tigetstr");
    library.Resolve(tigetnum, "tigetnum");
    library.Resolve(set_curterm, "set_curterm");
    library.Resolve(del_curterm, "del_curterm");
  }
  int (*setupterm)(const char* term, int fd, int* error);
  char* (*tigetstr)(const char* name);
  int (*tigetnum)(const char* name);
  void* (*set_curterm)(void* terminal);
  int (*del_curterm)(void* terminal);
};

// tigetstr's answer for a capability that the entry has: neither absent
// (null) nor a name that is no string capability ((char*)-1).
bool Present(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

constexpr int kColoursOfAnsi = 8;

}  // namespace

TerminalCapabilities CapabilitiesOf(const char* term, const std::optional<TerminfoEntry>& entry) {
  const std::string_view name = term ? term : "";
  if (name.empty() || name == "dumb") return {false, false};
  if (!entry) return {};
  return {entry->cursor_address, entry->colours};
}

std::optional<TerminfoEntry> LookUpTerminfo(const char* term) {
  if (!term || !*term) return std::nullopt;
  const Tinfo* tinfo = LoadedFunctions<Tinfo>(kTinfoLibrary);
  if (!tinfo) return std::nullopt;
  int error = 0;
  // 1: found; 0: no entry for the name; -1: no terminfo database at all.
  if (tinfo->setupterm(term, STDOUT_FILENO, &error) != 0 || error != 1) return std::nullopt;
  TerminfoEntry entry;
  entry.cursor_address = Present(tinfo->tigetstr("cup"));
  entry.colours = Present(tinfo->tigetstr("setaf")) || tinfo->tigetnum("colors") >= kColoursOfAnsi;
  // Read once; nothing of it is kept.
  tinfo->del_curterm(tinfo->set_curterm(nullptr));
  return entry;
}

const TerminalCapabilities& OutputTerminalCapabilities() {
  static const TerminalCapabilities capabilities = [] {
    const char* term = std::getenv("TERM");
    return CapabilitiesOf(term, LookUpTerminfo(term));
  }();
  return capabilities;
}

}  // namespace platform
