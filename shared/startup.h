#pragma once
// Start-up of the shared library: every module of it initialised, in order,
// before the utility's own code runs. A utility calls StartUp() first thing
// in main(), and SetVideo(-1) before it draws.

namespace shared {

void StartUp();

}  // namespace shared
