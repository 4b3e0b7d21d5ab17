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
// Every directory is opened relative to its parent (openat on the parent's
// descriptor, which stays open until it is done with), as a walker does, so
// no path grows with the depth and none reaches the system's path limit.
// The directories and their entries are found first (not timed); the work
// is then cut into pieces in walk order (a directory's open and reads, then
// its entries' statx in chunks of kChunk, so that a wide directory is
// shared too; for the removals, each directory's unlinks in one piece, as
// rm and v-dp do) that THREADS threads (default: one per processor) take
// in turn as they come free. A piece that needs a directory that is not
// open yet waits for it, as any walker must. Prints the time on one thread,
// with the calls it made, and on THREADS threads. One thread's time divided
// by the processors is the limit of a walker that spreads the calls over
// them perfectly; the time on THREADS threads is what this machine and file
// system allow.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNotOpen = -1;
constexpr size_t kChunk = 512;

struct Directory {
  size_t parent;     // index; the top is its own parent
  std::string name;  // in the parent; "." for the top
  size_t depth;
  size_t subdirectories = 0;
  std::vector<std::string> files;  // what is not a directory (for the removals)
  std::vector<std::string> entries;  // every name but "." and ".."
};

// The descriptors of one run: each directory with subdirectories stays open
// until the last of them is opened (read) or removed (unlink).
struct OpenDirectories {
  explicit OpenDirectories(const std::vector<Directory>& dirs)
      : fds(std::make_unique<std::atomic<int>[]>(dirs.size())),
        waiting(std::make_unique<std::atomic<size_t>[]>(dirs.size())) {
    for (size_t i = 0; i < dirs.size(); ++i) {
      fds[i].store(kNotOpen);
      waiting[i].store(dirs[i].subdirectories);
    }
  }

  // The descriptor of directory `i`, once it is open.
  int Wait(size_t i) const {
    int fd;
    while ((fd = fds[i].load(std::memory_order_acquire)) == kNotOpen) sched_yield();
    return fd;
  }
  // One user of directory `i` is done with it; the last closes it.
  void Done(size_t i) {
    if (waiting[i].fetch_sub(1) == 1 && fds[i].load() >= 0) close(fds[i].load());
  }

  std::unique_ptr<std::atomic<int>[]> fds;
  std::unique_ptr<std::atomic<size_t>[]> waiting;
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

// Every directory in walk order (depth first, parents first).
std::vector<Directory> FindDirectories(int top) {
  std::vector<Directory> found{{0, ".", 0, 0, {}, {}}};
  std::vector<int> open_fds{dup(top)};
  std::vector<size_t> path{0};  // indexes of the open directories, top first
  std::vector<std::vector<std::string>> pending{{}};
  ForEachEntry(open_fds.back(), [&](const dirent64& d) {
    (d.d_type == DT_DIR ? pending.back() : found[0].files).push_back(d.d_name);
    found[0].entries.push_back(d.d_name);
  });
  std::reverse(pending.back().begin(), pending.back().end());
  while (!path.empty()) {
    if (pending.back().empty()) {
      close(open_fds.back());
      open_fds.pop_back();
      path.pop_back();
      pending.pop_back();
      continue;
    }
    const std::string name = pending.back().back();
    pending.back().pop_back();
    int fd = openat(open_fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) continue;
    const size_t parent = path.back();
    ++found[parent].subdirectories;
    found.push_back({parent, name, path.size(), 0, {}, {}});
    const size_t index = found.size() - 1;
    std::vector<std::string> subdirectories;
    ForEachEntry(fd, [&](const dirent64& d) {
      (d.d_type == DT_DIR ? subdirectories : found[index].files).push_back(d.d_name);
      found[index].entries.push_back(d.d_name);
    });
    std::reverse(subdirectories.begin(), subdirectories.end());
    open_fds.push_back(fd);
    path.push_back(index);
    pending.push_back(std::move(subdirectories));
  }
  return found;
}

// Opens directory `i` relative to its parent; -1 when it cannot be opened.
int Open(int top, const std::vector<Directory>& dirs, size_t i, OpenDirectories& open_dirs, Calls& calls) {
  ++calls.opens;
  if (i == 0) return openat(top, ".", O_RDONLY | O_DIRECTORY);
  const int fd = openat(open_dirs.Wait(dirs[i].parent), dirs[i].name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  open_dirs.Done(dirs[i].parent);
  return fd;
}

// Keeps `fd` for the subdirectories of `i`, or closes it when it has none.
// One that could not be opened is kept as -2: its subdirectories fail too.
void KeepOrClose(const std::vector<Directory>& dirs, size_t i, int fd, OpenDirectories& open_dirs) {
  if (dirs[i].subdirectories > 0) {
    open_dirs.fds[i].store(fd < 0 ? -2 : fd, std::memory_order_release);
  } else if (fd >= 0) {
    close(fd);
  }
}

// A piece of the reading: directory `dir` opened, examined and read to its
// end (chunk 0), or the statx of its entries in chunk `chunk` (from 1).
struct ReadPiece {
  size_t dir;
  size_t chunk;
};

size_t Chunks(const Directory& dir) { return (dir.entries.size() + kChunk - 1) / kChunk; }

void Read(int top, const std::vector<Directory>& dirs, ReadPiece piece, OpenDirectories& open_dirs, Calls& calls) {
  const Directory& dir = dirs[piece.dir];
  struct statx st;
  if (piece.chunk > 0) {
    const int fd = open_dirs.Wait(piece.dir);
    const size_t end = std::min(dir.entries.size(), piece.chunk * kChunk);
    for (size_t e = (piece.chunk - 1) * kChunk; e < end; ++e) {
      statx(fd, dir.entries[e].c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_SIZE,
            &st);
      ++calls.stats;
    }
    open_dirs.Done(piece.dir);
    return;
  }
  const int fd = Open(top, dirs, piece.dir, open_dirs, calls);
  if (fd >= 0) {
    statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_INO, &st);
    ++calls.stats;
    std::vector<char> buffer(64 * 1024);
    for (long got = 1; got > 0; ++calls.reads) got = getdents64(fd, buffer.data(), buffer.size());
  }
  // Its chunks and its subdirectories use it; without them it is closed now.
  open_dirs.waiting[piece.dir].store(Chunks(dir) + dir.subdirectories);
  if (Chunks(dir) + dir.subdirectories == 0) {
    if (fd >= 0) close(fd);
  } else {
    open_dirs.fds[piece.dir].store(fd < 0 ? -2 : fd, std::memory_order_release);
  }
}

// Unlinks the files of directory `i`; its descriptor is kept for the
// removal of its subdirectories.
void Unlink(int top, const std::vector<Directory>& dirs, size_t i, bool stat_first, OpenDirectories& open_dirs,
            Calls& calls) {
  const int fd = Open(top, dirs, i, open_dirs, calls);
  if (fd < 0) return KeepOrClose(dirs, i, fd, open_dirs);
  for (const std::string& name : dirs[i].files) {
    if (stat_first) {
      struct statx st;
      statx(fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_MODE | STATX_SIZE, &st);
      ++calls.stats;
    }
    unlinkat(fd, name.c_str(), 0);
    ++calls.unlinks;
  }
  KeepOrClose(dirs, i, fd, open_dirs);
}

// Runs `work` for each of `pieces` on `threads` threads, each taking the
// next piece as it comes free; the calls of all.
template <typename Piece, typename Work>
Calls RunOn(unsigned threads, const std::vector<Piece>& pieces, Work work) {
  std::vector<Calls> per_thread(threads);
  std::vector<std::thread> running;
  std::atomic<size_t> next{0};
  const auto start = Clock::now();
  for (unsigned t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      for (size_t i; (i = next.fetch_add(1)) < pieces.size();) work(pieces[i], per_thread[t]);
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

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: syscall-floor read|unlink|statx-unlink TREE [THREADS]\n");
    return 2;
  }
  RaiseOpenFileLimit();
  const std::string mode = argv[1];
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::max(1, std::atoi(argv[3]))) : processors;
  int top = open(argv[2], O_RDONLY | O_DIRECTORY);
  if (top < 0) {
    std::perror(argv[2]);
    return 1;
  }
  const std::vector<Directory> dirs = FindDirectories(top);
  std::vector<size_t> walk_order(dirs.size());
  for (size_t i = 0; i < dirs.size(); ++i) walk_order[i] = i;

  if (mode == "read") {
    std::vector<ReadPiece> pieces;
    for (size_t i = 0; i < dirs.size(); ++i) {
      for (size_t chunk = 0; chunk <= Chunks(dirs[i]); ++chunk) pieces.push_back({i, chunk});
    }
    auto read = [&](unsigned on) {
      OpenDirectories open_dirs(dirs);
      return RunOn(on, pieces, [&](ReadPiece piece, Calls& c) { Read(top, dirs, piece, open_dirs, c); });
    };
    read(threads);  // warms the caches
    const Calls one = read(1);
    const Calls many = read(threads);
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
  OpenDirectories open_dirs(dirs);
  // The files; every directory with subdirectories stays open until they
  // are opened and removed.
  for (size_t i = 0; i < dirs.size(); ++i) open_dirs.waiting[i].store(2 * dirs[i].subdirectories);
  Calls files =
      RunOn(threads, walk_order, [&](size_t i, Calls& c) { Unlink(top, dirs, i, stat_first, open_dirs, c); });
  // Directories deepest first, those of one depth side by side, each from
  // its parent's descriptor.
  std::vector<size_t> by_depth = walk_order;
  std::stable_sort(by_depth.begin(), by_depth.end(), [&](size_t a, size_t b) { return dirs[a].depth > dirs[b].depth; });
  const auto start = Clock::now();
  for (size_t at = 0; at < by_depth.size();) {
    size_t end = at;
    while (end < by_depth.size() && dirs[by_depth[end]].depth == dirs[by_depth[at]].depth) ++end;
    std::vector<size_t> level(by_depth.begin() + static_cast<long>(at), by_depth.begin() + static_cast<long>(end));
    auto remove = [&](size_t i, Calls& c) {
      if (i == 0) return;
      const size_t parent = dirs[i].parent;
      unlinkat(open_dirs.fds[parent].load(), dirs[i].name.c_str(), AT_REMOVEDIR);
      ++c.unlinks;
      open_dirs.Done(parent);
    };
    // A level too narrow to share (a chain's) costs more in threads than in calls.
    Calls removed;
    if (level.size() < 4 * threads) {
      for (size_t i : level) remove(i, removed);
    } else {
      removed = RunOn(threads, level, remove);
    }
    files.unlinks += removed.unlinks;
    at = end;
  }
  files.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  Print(mode.c_str(), threads, files);
  close(top);
  rmdir(argv[2]);
  return 0;
}
