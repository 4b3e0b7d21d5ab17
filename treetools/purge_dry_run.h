#pragma once
// v-dp's dry run: the walk of a removal, each folder shown as it is
// entered, that counts what the removal would remove and names what it
// would not (a folder it cannot read or that another file system is mounted
// on, entries of a folder this process may not change), and changes
// nothing: no entry, no mode.

#include "platform/walk/dir_search.h"
#include "treetools/failure_report.h"
#include "treetools/tree_report.h"

namespace treetools {

struct DryRunOutcome {
  TreeTotals would_go;      // the top included when it would go
  bool everything = false;  // the top would go
};

// Walks the tree `top` (shown as `shown`, ending in "\"); `report` names
// what would stay.
DryRunOutcome DryRunTree(platform::DirListing top, const std::string& shown, FailureReport& report);

}  // namespace treetools
