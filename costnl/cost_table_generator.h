#pragma once
// The whole run of VanCostNL: banner, area-code prompt, basis areas, the
// overwrite question, the cost file and the closing message. Works in the
// current directory on PTTBASIS.DAT, BUITELND.DAT, BUITELND.CST and
// VANCSTNL.CST.

namespace costnl {

// Returns the exit code; an unchecked input/output failure ends the program
// inside with its error report.
int RunCostTableGenerator();

}  // namespace costnl
