#include "platform/dos/data_files.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/dos_files.h"

namespace platform {

namespace {

constexpr std::string_view kDataFolderName = "vantorel";
constexpr std::string_view kDefaultSystemDataFolders = "/usr/local/share:/usr/share";
// Set by the build from the installation's folders: the data folder as
// reached from the folder of the programs, and as an absolute path.
constexpr std::string_view kInstalledDataFromPrograms = VANTOREL_DATA_FROM_PROGRAMS;
constexpr std::string_view kInstalledDataFolder = VANTOREL_INSTALLED_DATA;

// Unset and empty variables look the same to the callers. The view points into the environment, so
// it holds only until that variable is changed.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The XDG rules: only absolute paths count; others are ignored (an unset,
// empty or relative XDG_DATA_HOME means ~/.local/share).
void AddBase(std::vector<std::string>& folders, std::string_view base) {
  if (base.empty() || base.front() != '/') return;
  std::string folder(base);
  // "/usr/share" and "/usr/share/" both give "/usr/share/vantorel".
  if (folder.back() != '/') folder += '/';
  folders.push_back(folder.append(kDataFolderName));
}

std::string InstalledDataFolder() {
  char program[PATH_MAX];
  // readlink writes no terminating zero, so the path is taken by its returned length.
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return std::string(kInstalledDataFolder);
  const std::string_view path(program, static_cast<size_t>(length));
  // The slash stays in the kept part, so the relative data path can be appended directly. When the
  // link cannot be read, the absolute folder set at build time is used instead.
  return std::string(path.substr(0, path.rfind('/') + 1)).append(kInstalledDataFromPrograms);
}

// Any entry of the name: a folder, FIFO or device there is refused when it
// is opened, never passed over for a file elsewhere.
bool HoldsFile(std::string_view dos_path) {
  return FindFile(dos_path, attr::kHidden | attr::kSystem | attr::kDirectory).has_value();
}

}  // namespace

std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  // Tested here as well as in AddBase, because a relative value has to lead on to HOME rather than
  // just be dropped.
  if (std::string_view home_data = Environment("XDG_DATA_HOME"); home_data.starts_with('/')) {
    AddBase(folders, home_data);
  } else if (std::string_view home = Environment("HOME"); !home.empty()) {
    AddBase(folders, std::string(home) + "/.local/share");
  }
  std::string_view system_data = Environment("XDG_DATA_DIRS");
  if (system_data.empty()) system_data = kDefaultSystemDataFolders;
  while (!system_data.empty()) {
    const size_t colon = system_data.find(':');
    AddBase(folders, system_data.substr(0, colon));
    // After the last entry there is no colon, and removing the whole rest ends the loop. An empty
    // entry, as in "/a::/b", reaches AddBase and is ignored there.
    system_data.remove_prefix(colon == std::string_view::npos ? system_data.size() : colon + 1);
  }
  folders.push_back(InstalledDataFolder());
  return folders;
}

std::string DataFilePath(std::string_view name) {
  if (HoldsFile(name)) return std::string(name);
  for (const std::string& folder : DataFolders()) {
    std::string path = folder + "/" + std::string(name);
    if (HoldsFile(path)) return path;
  }
  return std::string(name);
}

}  // namespace platform
