// syscall-floor MODE TREE [THREADS]: the least time that the file system
// calls of a tree walk take on this machine, with no other work around them.
//
//   read          every directory opened, examined (statx), read with
//                 getdents64 to its end and closed, every entry examined
//                 with statx: the calls that dt and du make;
//   unlink        every file unlinked, then every directory removed,
//                 deepest first: the calls that rm -rf makes (TREE is gone);
//   statx-unlink  the same with a statx of each file first: v-dp's calls.
//
// The directories are found first (not timed), then dealt out in turn to
// THREADS threads (default: one per processor); each thread makes its calls
// for its directories. Prints the time on one thread, with the calls it made,
// and on THREADS threads. One thread's time divided by the processors is
// the limit of a walker that spreads the calls over them perfectly; the
// time on THREADS threads is what this machine and file system allow.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Directory {
  std::string path;  // below the tree's top, "." for the top
  size_t depth;
  std::vector<std::string> files;  // what is not a directory (for the removals)
};

// Calls a range of directories made, and their time.
struct Calls {
  uint64_t opens = 0, reads = 0, stats = 0, unlinks = 0;
  double seconds = 0;
};

template <typename Visit>
void ForEachEntry(int fd, Visit visit) {
  std::vector<char> buffer(64 * 1024);
  for (long got; (got = getdents64(fd, buffer.data(), buffer.size())) > 0;) {
    for (long at = 0; at < got;) {
      auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) visit(*d);
    }
  }
}

std::vector<Directory> FindDirectories(int top) {
  std::vector<Directory> found{{".", 0, {}}};
  for (size_t i = 0; i < found.size(); ++i) {
    int fd = openat(top, found[i].path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) continue;
    ForEachEntry(fd, [&](const dirent64& d) {
      if (d.d_type == DT_DIR) {
        found.push_back({found[i].path == "." ? d.d_name : found[i].path + "/" + d.d_name, found[i].depth + 1, {}});
      } else {
        found[i].files.push_back(d.d_name);
      }
    });
    close(fd);
  }
  return found;
}

void Read(int top, const Directory& dir, Calls& calls) {
  int fd = openat(top, dir.path.c_str(), O_RDONLY | O_DIRECTORY);
  ++calls.opens;
  if (fd < 0) return;
  struct statx st;
  statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_INO, &st);
  ++calls.stats;
  std::vector<char> buffer(64 * 1024);
  for (long got;;) {
    got = getdents64(fd, buffer.data(), buffer.size());
    ++calls.reads;
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
      statx(fd, d->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_SIZE, &st);
      ++calls.stats;
    }
  }
  close(fd);
}

void Unlink(int top, const Directory& dir, bool stat_first, Calls& calls) {
  int fd = openat(top, dir.path.c_str(), O_RDONLY | O_DIRECTORY);
  ++calls.opens;
  if (fd < 0) return;
  for (const std::string& name : dir.files) {
    if (stat_first) {
      struct statx st;
      statx(fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_SIZE, &st);
      ++calls.stats;
    }
    unlinkat(fd, name.c_str(), 0);
    ++calls.unlinks;
  }
  close(fd);
}

// Runs `work` for the directories dealt out to `threads` threads; the calls of all.
template <typename Work>
Calls RunOn(unsigned threads, const std::vector<const Directory*>& dirs, Work work) {
  std::vector<Calls> per_thread(threads);
  std::vector<std::thread> running;
  const auto start = Clock::now();
  for (unsigned t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      for (size_t i = t; i < dirs.size(); i += threads) work(*dirs[i], per_thread[t]);
    });
  }
  for (auto& r : running) r.join();
  Calls all;
  all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const Calls& c : per_thread) {
    all.opens += c.opens;
    all.reads += c.reads;
    all.stats += c.stats;
    all.unlinks += c.unlinks;
  }
  return all;
}

void Print(const char* mode, unsigned threads, const Calls& c) {
  std::printf("%-13s %2u thread%s %8.1f ms  (%lu opens, %lu getdents, %lu statx, %lu unlinks; %.2f us a call)\n", mode,
              threads, threads == 1 ? " " : "s", c.seconds * 1e3, static_cast<unsigned long>(c.opens),
              static_cast<unsigned long>(c.reads), static_cast<unsigned long>(c.stats),
              static_cast<unsigned long>(c.unlinks),
              c.seconds * 1e6 * threads / static_cast<double>(c.opens * 2 + c.reads + c.stats + c.unlinks));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: syscall-floor read|unlink|statx-unlink TREE [THREADS]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::max(1, std::atoi(argv[3]))) : processors;
  int top = open(argv[2], O_RDONLY | O_DIRECTORY);
  if (top < 0) {
    std::perror(argv[2]);
    return 1;
  }
  const std::vector<Directory> found = FindDirectories(top);
  std::vector<const Directory*> dirs;
  for (const Directory& d : found) dirs.push_back(&d);

  if (mode == "read") {
    // Once to warm the caches, then on one thread and on `threads`.
    RunOn(threads, dirs, [&](const Directory& d, Calls& c) { Read(top, d, c); });
    const Calls one = RunOn(1, dirs, [&](const Directory& d, Calls& c) { Read(top, d, c); });
    const Calls many = RunOn(threads, dirs, [&](const Directory& d, Calls& c) { Read(top, d, c); });
    Print("read", 1, one);
    Print("read", threads, many);
    std::printf("read limit over %u processors: %.1f ms\n", processors, one.seconds * 1e3 / processors);
    return 0;
  }
  if (mode != "unlink" && mode != "statx-unlink") {
    std::fprintf(stderr, "syscall-floor: unknown mode %s\n", mode.c_str());
    return 2;
  }
  const bool stat_first = mode == "statx-unlink";
  Calls files = RunOn(threads, dirs, [&](const Directory& d, Calls& c) { Unlink(top, d, stat_first, c); });
  // Directories deepest first; those of one depth side by side.
  std::vector<const Directory*> by_depth = dirs;
  std::stable_sort(by_depth.begin(), by_depth.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
  const auto start = Clock::now();
  for (size_t at = 0; at < by_depth.size();) {
    size_t end = at;
    while (end < by_depth.size() && by_depth[end]->depth == by_depth[at]->depth) ++end;
    std::vector<const Directory*> level(by_depth.begin() + static_cast<long>(at),
                                        by_depth.begin() + static_cast<long>(end));
    Calls removed = RunOn(threads, level, [&](const Directory& d, Calls& c) {
      if (d.path != ".") unlinkat(top, d.path.c_str(), AT_REMOVEDIR);
      ++c.unlinks;
    });
    files.unlinks += removed.unlinks;
    at = end;
  }
  files.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  Print(mode.c_str(), threads, files);
  close(top);
  rmdir(argv[2]);
  return 0;
}
