/*
 * Keeps a process-wide list of cleanup functions that Exit drains from the back before it flushes
 * the C streams and ends the process.
 */
#include "platform/process/exit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

namespace {
struct Cleanup {
  int id;
  std::function<void()> run;
};
std::vector<Cleanup>& Cleanups() {
  static std::vector<Cleanup> cleanups;
  return cleanups;
}
int next_id = 1;
}  // namespace

int AddCleanup(std::function<void()> cleanup) {
  Cleanups().push_back({next_id, std::move(cleanup)});
  return next_id++;
}

void RemoveCleanup(int id) {
  auto& list = Cleanups();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id == id) {
      list.erase(it);
      return;
    }
  }
}

void RunCleanups() {
  auto& list = Cleanups();
  while (!list.empty()) {
    // The entry leaves the list before it runs, so a cleanup that adds others or calls Exit is not
    // run again.
    auto cleanup = std::move(list.back());
    list.pop_back();
    cleanup.run();
  }
}

void Exit(int code) {
  RunCleanups();
  std::fflush(nullptr);
  // Keeps the low byte: 256 ends as 0, -1 as 255.
  std::exit(code & 0xFF);
}

}  // namespace platform
