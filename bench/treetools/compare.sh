#!/usr/bin/env bash
# Whole-process comparison of the tree walkers with the Linux tools a user
# would otherwise run, on trees of every shape users have, on tmpfs and (as
# root) on ext4 in a loop-mounted image, side by side:
#   dt                   against  du -sb  and  gdu -n -p -a
#   v-dp PATH DO_NOT_ASK against  rm -rf PATH
# Each round runs every command once, in turn (side_by_side.py), so that a
# change in the machine's load falls on all alike; output to /dev/null,
# warm cache, medians. Beside each row: the kernel's floor for the same
# calls (syscall-floor, bench/treetools/syscall_floor.cpp) on one thread and
# on every processor; dt on a terminal (on-terminal: a pseudo-terminal whose
# output is read and dropped); dt --export (the scan for ncdu and gdu, to a
# file on the same file system) against dt alone; the peak memory of dt,
# dt --export and v-dp. Checks that dt's byte total is the apparent size of
# the non-hidden regular files and links, and that v-dp leaves nothing.
# Prints one table at the end.
#
# bench/treetools/compare.sh [--runs N] [--shapes "usr source ..."] [--tmpfs-only] [--busy]
#   Shapes (bench/treetools/make_shapes.py, make_tree.py): usr (this
#   machine's /usr, files as holes), source, random, folder (one folder of
#   200,000 files), chain (3,000 deep), big (a few big files), wide (20
#   groups of 1,000 folders of 10 files). Runs: 5 unless told. --busy keeps
#   every processor busy meanwhile (stress-ng --cpu, one per processor), to
#   see that the walkers do not fall behind the others under load.
#   VANTOREL_BIN=DIR takes dt and v-dp from DIR (default: the release
#   build); VANTOREL_BIN_BEFORE=DIR adds the dt and v-dp of DIR (another
#   build, main's for instance) to every round, as "dt before" and "v-dp
#   before". Needs the release build and gdu (tools/install-deps.sh); ext4
#   needs root (mkfs.ext4, mount -o loop).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${VANTOREL_BIN:-$here/../../build/release/bin}"
before="${VANTOREL_BIN_BEFORE:-}"
floor="$here/../../build/release/bench/syscall-floor"
term="$here/../../build/release/bench/on-terminal"
runs=5 shapes="usr source random folder chain big wide" filesystems="tmpfs ext4" busy=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --shapes) shapes="$2"; shift 2 ;;
    --tmpfs-only) filesystems="tmpfs"; shift ;;
    --busy) busy=1; shift ;;
    *) echo "usage: $0 [--runs N] [--shapes \"usr source ...\"] [--tmpfs-only] [--busy]" >&2; exit 2 ;;
  esac
done
for tool in "$floor" "$term" "$bin/dt" "$bin/v-dp" ${before:+"$before/dt" "$before/v-dp"}; do
  [ -x "$tool" ] || { echo "build the release preset first: $tool is missing"; exit 1; }
done
for tool in gdu du rm python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/install-deps.sh"; exit 1; }
done
if [ "$(id -u)" -ne 0 ] && [ "$filesystems" != tmpfs ]; then
  echo "ext4 needs root (a loop mount): tmpfs only"
  filesystems="tmpfs"
fi

# Undone in the reverse order, at the end.
cleanup=()
trap 'for ((i = ${#cleanup[@]} - 1; i >= 0; i--)); do eval "${cleanup[i]}"; done' EXIT
results="$(mktemp -d /tmp/vantorel-compare-XXXXXX)"
cleanup+=("rm -rf '$results'")

# make SHAPE DIR: the tree of that shape at DIR.
make() {
  case "$1" in
    wide) python3 "$here/make_tree.py" "$2" 20000 200000 ;;
    *) python3 "$here/make_shapes.py" "$1" "$2" ;;
  esac >/dev/null
}

# copy SHAPE MASTER WORK: a fresh copy to remove. A chain is deeper than
# cp can follow: it is made again. So is the wide folder: cp creates its
# files in the order of the directory, so that a copy's inodes come in that
# order, where a folder that grew as a user's does has them in the order
# the files were made (which ext4's removals feel).
copy() {
  rm -rf "$3"
  case "$1" in
    chain | big | folder) make "$1" "$3" ;;
    *) cp -a "$2" "$3" ;;
  esac
  sync
}

side="python3 $here/side_by_side.py"
if [ -n "$busy" ]; then
  command -v stress-ng >/dev/null || { echo "stress-ng is missing: run tools/install-deps.sh"; exit 1; }
  stress-ng --cpu "$(nproc)" --quiet &
  cleanup+=("kill $!; wait $! 2>/dev/null")
  echo "every processor kept busy by stress-ng --cpu $(nproc)"
fi
echo "$(nproc) processors; load $(cut -d' ' -f1-3 /proc/loadavg)"
for fs in $filesystems; do
  if [ "$fs" = ext4 ]; then
    image="$(mktemp /tmp/vantorel-ext4-XXXXXX.img)"
    truncate -s 16G "$image"
    mkfs.ext4 -q -F -N 2000000 "$image"
    place="$(mktemp -d /tmp/vantorel-ext4-XXXXXX)"
    mount -o loop "$image" "$place"
    cleanup+=("rm -f '$image'" "rmdir '$place'" "umount '$place'")
  else
    place="$(mktemp -d /dev/shm/vantorel-bench-XXXXXX)"
    cleanup+=("rm -rf '$place'")
  fi
  for shape in $shapes; do
    master="$place/$shape" work="$place/work"
    make "$shape" "$master"
    entries=$(find "$master" | wc -l)
    echo "== $fs, $shape: $entries entries"
    counted=$(find "$master" \( -type f -o -type l \) ! -name '.*' -printf '%s\n' | awk '{s += $1} END {printf "%.0f\n", s}')
    shown=$("$bin/dt" "$master" | tail -n 2 | head -n 1 | awk '{print $1}' | tr -d '.')
    [ "$shown" = "$counted" ] || { echo "dt total $shown differs from the files' and links' $counted bytes"; exit 1; }

    out="$results/$fs-$shape"
    $side --runs "$runs" --warmup 1 --json "$out-walk.json" \
      "dt" "$bin/dt $master" \
      ${before:+"dt before" "$before/dt $master"} \
      "du" "du -sb $master" \
      "gdu" "gdu -n -p -a $master" \
      "dt on a terminal" "$term $bin/dt $master" \
      "dt --export" "$bin/dt --export $place/scan.json $master"
    $side --runs "$runs" --prepare "$(declare -f make copy); here='$here'; copy $shape $master $work" \
      --json "$out-remove.json" \
      "v-dp" "$bin/v-dp $work DO_NOT_ASK" \
      ${before:+"v-dp before" "$before/v-dp $work DO_NOT_ASK"} \
      "rm" "rm -rf $work"
    copy "$shape" "$master" "$work"
    peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
    echo "$(peak "$bin/dt" "$master") $(peak "$bin/v-dp" "$work" DO_NOT_ASK)" \
      "$(peak "$bin/dt" --export "$place/scan.json" "$master")" >"$out-peak.txt"
    rm -f "$place/scan.json"
    [ ! -e "$work" ] || { echo "v-dp left $work behind"; exit 1; }

    "$floor" read "$master" >"$out-floor.txt"
    copy "$shape" "$master" "$work"
    "$floor" statx-unlink "$work" >>"$out-floor.txt"
    rm -rf "$work" "$master"
    echo "$entries" >"$out-entries.txt"
  done
done

# The table: milliseconds (medians), ratios over the peers (more is
# faster), the floors (dt over the lesser of the two), peak memory in KiB,
# and v-dp's processor time over rm's.
python3 - "$results" "$filesystems" "$shapes" "${before:+1}" <<'EOF_TABLE'
import json, re, sys
results, filesystems, shapes, before = sys.argv[1], sys.argv[2].split(), sys.argv[3].split(), sys.argv[4] == "1"
def ms(r, name): return r[name]["median"] * 1e3
def cpu(r, name): return (r[name]["user"] + r[name]["system"]) * 1e3
head = ["file system", "tree", "entries", "dt", "du -sb", "gdu", "dt/du", "dt/gdu", "floor 1", "floor all", "dt/floor",
        "dt term", "dt KiB", "export/dt", "export KiB"]
if before: head[4:4] = ["dt before"]
head += ["v-dp", "rm -rf", "v-dp/rm", "cpu v-dp/rm", "unlink floor all", "v-dp KiB"]
if before: head[-5:-5] = ["v-dp before"]
rows = [head]
for fs in filesystems:
    for shape in shapes:
        base = f"{results}/{fs}-{shape}"
        try:
            walk = json.load(open(base + "-walk.json")); rem = json.load(open(base + "-remove.json"))
            floors = open(base + "-floor.txt").read(); entries = open(base + "-entries.txt").read().strip()
            peaks = open(base + "-peak.txt").read().split()
        except OSError:
            continue
        reads = [float(x) for x in re.findall(r"^read +\d+ threads? +([\d.]+) ms", floors, re.M)]
        unlink = re.findall(r"^statx-unlink +\d+ threads? +([\d.]+) ms", floors, re.M)
        dt = ms(walk, "dt")
        row = [fs, shape, entries, f"{dt:.1f}", f"{ms(walk, 'du'):.1f}", f"{ms(walk, 'gdu'):.1f}",
               f"{ms(walk, 'du') / dt:.2f}x", f"{ms(walk, 'gdu') / dt:.2f}x",
               f"{reads[0]:.1f}" if reads else "", f"{reads[1]:.1f}" if len(reads) > 1 else "",
               f"{dt / min(reads):.2f}x" if reads else "", f"{ms(walk, 'dt on a terminal'):.1f}", peaks[0],
               f"{ms(walk, 'dt --export') / dt:.2f}x", peaks[2]]
        if before: row[4:4] = [f"{ms(walk, 'dt before'):.1f}"]
        vdp = ms(rem, "v-dp")
        row += [f"{vdp:.1f}", f"{ms(rem, 'rm'):.1f}", f"{ms(rem, 'rm') / vdp:.2f}x",
                f"{cpu(rem, 'v-dp') / max(cpu(rem, 'rm'), 0.1):.2f}x", unlink[0] if unlink else "", peaks[1]]
        if before: row[-5:-5] = [f"{ms(rem, 'v-dp before'):.1f}"]
        rows.append(row)
widths = [max(len(r[i]) for r in rows) for i in range(len(head))]
print()
for i, r in enumerate(rows):
    print("| " + " | ".join(c.rjust(w) for c, w in zip(r, widths)) + " |")
    if i == 0: print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
EOF_TABLE
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
