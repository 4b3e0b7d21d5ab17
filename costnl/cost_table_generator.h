#pragma once
// The whole run of VanCostNL: banner, area-code prompt, basis areas, the
// overwrite question, the cost file and the closing message. Writes
// BUITELND.CST and VANCSTNL.CST in the current directory; reads PTTBASIS.DAT
// and BUITELND.DAT from there or, where they are not, from the data folders
// (platform/dos/data_files.h).

namespace costnl {

// Returns the exit code; an unchecked input/output failure ends the program
// inside with its error report.
int RunCostTableGenerator();

}  // namespace costnl
