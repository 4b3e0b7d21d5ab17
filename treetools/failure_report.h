#pragma once
// What a walk could not read or remove, on standard error: the first
// kNamedFailures entries each on a line of its own as they come, the rest
// counted at the end. Failures may come from the walk's worker threads;
// the lines are written by the walk.
//
//   dt: cannot read /tmp/x/closed: Permission denied
//   dt: 5 more entries not read

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace treetools {

class FailureReport {
 public:
  static constexpr size_t kNamedFailures = 20;

  // `what` begins each line after the program's name ("cannot read ");
  // `rest` ends the count ("more entries not read"); `root` is the top as
  // the user named it (NamedRoot), shown before the paths below it.
  FailureReport(std::string_view what, std::string_view rest, std::string root);

  // An entry `path` below the top (names joined by "/"; "" for the top
  // itself) failed for `reason` (platform::FailureText).
  void Add(const std::string& path, int reason);
  // Writes the lines gathered since the last call.
  void ShowNew();
  // Writes the rest and the count of those not named.
  void ShowRest();
  bool Any() const { return any_.load(std::memory_order_relaxed); }

 private:
  struct Failure {
    std::string path, reason;
  };

  const std::string what_, rest_, root_;
  std::mutex mutex_;
  std::vector<Failure> waiting_;
  size_t named_ = 0;
  uint64_t unnamed_ = 0;
  std::atomic<bool> news_{false};
  std::atomic<bool> any_{false};
};

// The top as the user gave it, for messages: "/" separating, no drive and
// no closing separator; "." for an empty one.
std::string NamedRoot(std::string root);

}  // namespace treetools
