// Command-line words and DOS paths over a small tree with names that differ
// only in case: the resolved path keeps the typed components, one for one;
// a component becomes another name only when the typed one does not exist,
// the rule lets it, and the other differs from it only in the case of its
// letters; an exact entry always wins; "found" means every component exists.
// A component that holds a "\" is a name on disk exactly as typed.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/command_line.h"
#include "platform/dos/dos_path.h"

namespace {

// Entries of the tree: case twins, a UTF-8 pair, folders on two levels,
// names that hold a "\" beside the folders that their DOS reading names.
constexpr const char* kEntries[] = {"a",         "A",         "b",      "Dir/",         "Dir/x",
                                    "Dir/Sub/",  "Dir/Sub/y", "dIR2/",  "\xC3\xA4",     "\xC3\x84.txt",
                                    "only.TXT",  "Dir\\x",    "Dir\\Sub/", "Dir\\Sub/y"};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> Split(std::string_view path, char separator_a, char separator_b) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == separator_a || c == separator_b) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Differs only in the case of letters: ASCII ones, or bytes of characters
// beyond ASCII (national letters fold in their UTF-8 forms).
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool both_high = (a[i] & 0x80) && (b[i] & 0x80);
    if (Lower(a[i]) != Lower(b[i]) && !both_high) return false;
  }
  return true;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "vantorel-path-fuzz-XXXXXX";  // in the working directory, which the smoke run removes
  if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) std::abort();
  for (const char* entry : kEntries) {
    const std::string name(entry);
    if (name.back() == '/') {
      ::mkdir(name.c_str(), 0755);
    } else if (FILE* f = std::fopen(name.c_str(), "w")) {
      std::fclose(f);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 200) return 0;
  const auto rule = static_cast<platform::NameRule>(data[0] % 3);
  std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
  if (typed.find('\0') != std::string_view::npos) return 0;

  // A command-line word keeps its bytes, whatever they are.
  const platform::CommandWord word = platform::CommandWordFrom(typed);
  Check(word.bytes == typed);

  const platform::PathResolution resolved = platform::ResolvePathDetailed(typed, rule);
  std::string_view rest = typed;
  if (rest.size() >= 2 && rest[1] == ':' && ((rest[0] | 0x20) >= 'a' && (rest[0] | 0x20) <= 'z')) rest.remove_prefix(2);
  const bool absolute = !rest.empty() && IsSeparator(rest.front());
  const std::vector<std::string> want = Split(rest, '/', '\\');
  const std::vector<std::string> got = Split(resolved.linux, '/', '/');
  if (want.empty()) {
    Check(resolved.linux == (absolute ? "/" : "."));
    return 0;
  }
  Check(absolute == (resolved.linux.front() == '/'));

  std::string prefix = absolute ? "/" : "";
  bool all_exist = true;
  size_t piece = 0;  // the first typed name of the component
  for (const std::string& component : got) {
    const std::vector<std::string> names = Split(component, '\\', '\\');
    Check(names.size() >= 1 && piece + names.size() <= want.size());
    if (names.size() > 1 || component.find('\\') != std::string::npos) {
      // A name on disk as typed: the typed names themselves, and it exists.
      for (size_t k = 0; k < names.size(); ++k) Check(names[k] == want[piece + k]);
      Check(Exists(prefix + component));
    } else {
      const bool last = piece + 1 == want.size();
      const bool exact_only = rule == platform::NameRule::Exact || (rule == platform::NameRule::NewName && last);
      if (component != want[piece]) {
        // Another name: allowed, existing, of the same letters, and only
        // where the typed one is missing.
        Check(!exact_only && want[piece] != "." && want[piece] != "..");
        Check(SameIgnoringCase(component, want[piece]));
        Check(Exists(prefix + component) && !Exists(prefix + want[piece]));
      }
    }
    piece += names.size();
    prefix += component + "/";
    all_exist = all_exist && Exists(prefix.substr(0, prefix.size() - 1));
  }
  Check(piece == want.size());
  if (resolved.found) Check(all_exist);
  return 0;
}
