#pragma once
// Ending a run: every exit path (normal end, a utility's own exit code, a
// fatal signal) runs the registered cleanups once, newest first — the
// terminal is restored, buffered console output flushed, lights put back.

#include <functional>

namespace platform {

// Registers a cleanup; returns an id for RemoveCleanup.
int AddCleanup(std::function<void()> cleanup);
void RemoveCleanup(int id);
// Runs the pending cleanups now (newest first); each runs at most once.
void RunCleanups();

// Ends the program with the DOS exit code (errorlevel), after the cleanups.
[[noreturn]] void Exit(int code);

}  // namespace platform
