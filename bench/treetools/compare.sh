#!/usr/bin/env bash
# Whole-process comparison of the tree walkers with the Linux tools a user
# would otherwise run, on one synthetic tree, side by side in one run (each
# round runs every command once, side_by_side.py):
#   dt                   against  du -sb  and  gdu -n -p -a
#   v-dp PATH DO_NOT_ASK against  rm -rf PATH
# each with its output to /dev/null and to a terminal (a pseudo-terminal
# whose output is read and dropped: bench/treetools/on_terminal.cpp), and
# the walkers alone as well (VANTOREL_WALK_WORKERS=0, the rows "no
# workers"). Also checks that dt's byte total is the apparent size of the
# non-hidden regular files and that v-dp leaves nothing; times the bare
# system calls of both walks (syscall-floor: on one thread, on all, and one
# thread's time spread over the processors); and shows the peak memory of
# dt, du, v-dp and rm on a tree 6000 directories deep and on one directory
# of 200,000 files.
#
# bench/treetools/compare.sh [DIRECTORIES FILES RUNS]    (defaults 20000 200000 10)
#   The tree is made in tmpfs (/dev/shm); TREE_IN=DIR makes it in DIR
#   instead, on the file system DIR is on; --ext4 (as root) makes it on an
#   ext4 file system in an image file, mounted for the run. Needs a release
#   build and gdu (tools/install-deps.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${VANTOREL_BIN:-$here/../../build/release/bin}"
bench="$bin/../bench"
ext4=""
if [ "${1:-}" = "--ext4" ]; then ext4=1; shift; fi
dirs="${1:-20000}" files="${2:-200000}" runs="${3:-10}"
for tool in "$bench/on-terminal" "$bench/syscall-floor" "$bin/dt" "$bin/v-dp"; do
  [ -x "$tool" ] || { echo "build the release preset first: $tool is missing"; exit 1; }
done
for tool in gdu du rm; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh"; exit 1; }
done

# Undone in the reverse order, at the end.
cleanup=()
trap 'for ((i = ${#cleanup[@]} - 1; i >= 0; i--)); do eval "${cleanup[i]}"; done' EXIT
if [ -n "$ext4" ]; then
  image="$(mktemp /tmp/vantorel-ext4-XXXXXX.img)"
  truncate -s 8G "$image"
  mkfs.ext4 -q -F -N $((files * 5)) "$image"
  mounted="$(mktemp -d /tmp/vantorel-ext4-XXXXXX)"
  mount -o loop "$image" "$mounted"
  cleanup=("rm -f '$image'" "rmdir '$mounted'" "umount '$mounted'")  # the tree goes first
  TREE_IN="$mounted"
fi
scratch="$(mktemp -d "${TREE_IN:-/dev/shm}/vantorel-bench-XXXXXX")"
cleanup+=("rm -rf '$scratch'")
master="$scratch/master" work="$scratch/work" term="$bench/on-terminal"
fstype="$(stat -f -c %T "$scratch")"

python3 "$here/make_tree.py" "$master" "$dirs" "$files"
echo "file system: $fstype; $(nproc) processors; load $(cut -d' ' -f1-3 /proc/loadavg)"

# dt's total against an independent count of the same files.
counted=$(find "$master" -type f ! -name '.*' -printf '%s\n' | awk '{s += $1} END {print s}')
shown=$("$bin/dt" "$master" | tail -n 2 | head -n 1 | awk '{print $1}' | tr -d '.')
echo "dt total $shown bytes; non-hidden regular files $counted bytes"
[ "$shown" = "$counted" ] || { echo "dt total differs"; exit 1; }

side="python3 $here/side_by_side.py"
$side --runs "$runs" --warmup 1 --settle --json "$scratch/dt.json" \
  "dt > /dev/null" "$bin/dt $master" \
  "dt > /dev/null, no workers" "env VANTOREL_WALK_WORKERS=0 $bin/dt $master" \
  "du -sb > /dev/null" "du -sb $master" \
  "gdu > /dev/null" "gdu -n -p -a $master" \
  "dt on a terminal" "$term $bin/dt $master" \
  "dt on a terminal, no workers" "env VANTOREL_WALK_WORKERS=0 $term $bin/dt $master" \
  "du -sb on a terminal" "$term du -sb $master" \
  "gdu on a terminal" "$term gdu -n -p -a $master"

fresh="rm -rf $work && cp -a $master $work && sync"
$side --runs "$runs" --prepare "$fresh" --json "$scratch/dp.json" \
  "v-dp > /dev/null" "$bin/v-dp $work DO_NOT_ASK" \
  "v-dp > /dev/null, no workers" "env VANTOREL_WALK_WORKERS=0 $bin/v-dp $work DO_NOT_ASK" \
  "rm -rf" "rm -rf $work" \
  "v-dp on a terminal" "$term $bin/v-dp $work DO_NOT_ASK" \
  "v-dp on a terminal, no workers" "env VANTOREL_WALK_WORKERS=0 $term $bin/v-dp $work DO_NOT_ASK" \
  "rm -rf on a terminal" "$term rm -rf $work"

bash -c "$fresh"
"$bin/v-dp" "$work" DO_NOT_ASK >/dev/null
[ ! -e "$work" ] || { echo "v-dp left $work behind"; exit 1; }

# The bare system calls of the walks, on one thread and on every processor.
echo "the bare calls (bench/treetools/syscall_floor.cpp):"
"$bench/syscall-floor" read "$master"
for mode in unlink statx-unlink; do
  for threads in 1 "$(nproc)"; do
    bash -c "$fresh"
    "$bench/syscall-floor" "$mode" "$work" "$threads"
  done
done

# Peak memory (KiB) on a deep tree and on a wide one. The deep one is made
# through directory handles (its paths are beyond the system's limit), and
# made again for each remover.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
make_deep() {
  python3 - "$1" 6000 <<'EOF_DEEP'
import os, sys
top, depth = sys.argv[1], int(sys.argv[2])
os.mkdir(top)
fd = os.open(top, os.O_RDONLY)
for _ in range(depth):
    os.mkdir("d", dir_fd=fd)
    inner = os.open("d", os.O_RDONLY, dir_fd=fd)
    os.close(fd)
    fd = inner
EOF_DEEP
}
make_wide() {
  mkdir "$1"
  python3 -c "import sys; [open(f'{sys.argv[1]}/file{i:06d}', 'w').close() for i in range(int(sys.argv[2]))]" "$1" "$files"
}
memory=""
for tree in deep wide; do
  "make_$tree" "$scratch/$tree"
  memory+="$tree: dt $(peak "$bin/dt" "$scratch/$tree"), du $(peak du -sb "$scratch/$tree")"
  "make_$tree" "$work"
  memory+=", v-dp $(peak "$bin/v-dp" "$work" DO_NOT_ASK)"
  "make_$tree" "$work"
  memory+=", rm $(peak rm -rf "$work") KiB; "
  rm -rf "$scratch/$tree"
done

# Ratios of the medians.
ratio() {
  python3 -c "import json, sys; r = json.load(open(sys.argv[1])); print(f'{r[sys.argv[3]][\"median\"] / r[sys.argv[2]][\"median\"]:.2f}')" \
    "$scratch/$1.json" "$2" "$3"
}
echo "peak memory: $memory"
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "dt over du -sb:   $(ratio dt 'dt > /dev/null' 'du -sb > /dev/null') (to /dev/null)," \
     "$(ratio dt 'dt on a terminal' 'du -sb on a terminal') (on a terminal)," \
     "$(ratio dt 'dt > /dev/null, no workers' 'du -sb > /dev/null') (no workers)"
echo "dt over gdu:      $(ratio dt 'dt > /dev/null' 'gdu > /dev/null') (to /dev/null)," \
     "$(ratio dt 'dt on a terminal' 'gdu on a terminal') (on a terminal)"
echo "v-dp over rm -rf: $(ratio dp 'v-dp > /dev/null' 'rm -rf') (to /dev/null)," \
     "$(ratio dp 'v-dp on a terminal' 'rm -rf on a terminal') (on a terminal)," \
     "$(ratio dp 'v-dp > /dev/null, no workers' 'rm -rf') (no workers)"
