/*
 * Gathers failures under a mutex in Add, which writes nothing itself; the lines go out from the
 * thread that calls ShowNew. Shown and waiting lines together count against kNamedFailures, and
 * later failures only raise a number. ShowRest belongs at the end, since it writes that number.
 */
#include "treetools/failure_report.h"

#include "platform/process/notice.h"
#include "platform/terminal/console.h"
#include "platform/walk/failure_reason.h"

namespace treetools {

FailureReport::FailureReport(std::string_view what, std::string_view rest, std::string root)
    : what_(what), rest_(rest), root_(std::move(root)) {}

void FailureReport::Add(const std::string& path, int reason) {
  std::lock_guard lock(mutex_);
  if (named_ + waiting_.size() < kNamedFailures) {
    const std::string shown = path.empty() ? root_ : root_ == "/" ? "/" + path : root_ + "/" + path;
    waiting_.push_back({shown, ": " + std::string(platform::FailureText(reason))});
  } else {
    ++unnamed_;
  }
  news_ = true;
  any_ = true;
}

void FailureReport::ShowNew() {
  // Spares the lock when there is no news; a flag seen late is caught by a later call.
  if (!news_.load(std::memory_order_relaxed)) return;
  std::vector<Failure> lines;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but written after it, so the console does not hold up Add.
    lines.swap(waiting_);
    named_ += lines.size();
    news_ = false;
  }
  // The console shows the name's bytes as visible characters; the path
  // gives way in its middle when the line would be too wide.
  for (const Failure& line : lines) {
    platform::Notice(platform::NoticeText{.before = what_, .name = line.path, .after = line.reason});
  }
}

void FailureReport::ShowRest() {
  ShowNew();
  std::lock_guard lock(mutex_);
  if (unnamed_ > 0) platform::ConsoleNotice(std::to_string(unnamed_) + " " + rest_);
}

std::string NamedRoot(std::string root) {
  // "C:\DOS\" ends as "/DOS"; a bare "C:" is emptied here and returned as ".".
  if (root.size() >= 2 && root[1] == ':') root.erase(0, 2);
  for (char& c : root) {
    if (c == '\\') c = '/';
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root.empty() ? "." : root;
}

}  // namespace treetools
