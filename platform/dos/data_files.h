#pragma once
// The data files that a utility ships with (VanCostNL's PTTBASIS.DAT and
// BUITELND.DAT). A name is looked for in the current folder first, as the
// utility expects; when it is not there, in the "vantorel" folder of the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share), then of each of
// the system's ($XDG_DATA_DIRS, else /usr/local/share:/usr/share), and last
// in the installation's own share/vantorel, found from where the running
// program lies (so an installation moved, staged or unpacked elsewhere
// still finds its data).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folders searched after the current one, in order (Linux paths).
std::vector<std::string> DataFolders();

// The path to open for the data file `name`: `name` itself when the current
// folder holds it or when no folder does (so that opening it fails as it
// always did), otherwise the file in the first folder that holds it.
// "Holds" follows the DOS name rules: an exact name first, else the one
// entry whose name differs only in case; an entry of any kind, so that a
// folder, FIFO or device of that name is refused where it is opened
// (DosFile::OpenRegular), never passed over for a file elsewhere.
std::string DataFilePath(std::string_view name);

}  // namespace platform
