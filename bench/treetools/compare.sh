#!/usr/bin/env bash
# Whole-process comparison of the tree walkers with the Linux tools a user
# would otherwise run, on one synthetic tree in tmpfs, in one run:
#   dt                   against  du -s --apparent-size
#   v-dp PATH DO_NOT_ASK against  rm -rf PATH
# each with its output to /dev/null and to a terminal (a pseudo-terminal
# whose output is read and dropped: bench/treetools/on_terminal.cpp). Also
# checks that dt's byte total is the apparent size of the non-hidden regular
# files and that v-dp leaves nothing, and shows the peak memory of both on
# this tree and on one a tenth of its size with the same widest directory.
#
# The walkers run a worker thread for each processor beside their own, at
# most eight; the rows "no workers" show them alone (VANTOREL_WALK_WORKERS=0).
#
# bench/treetools/compare.sh [DIRECTORIES FILES RUNS]; needs a release build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${VANTOREL_BIN:-$here/../../build/release/bin}"
dirs="${1:-20000}" files="${2:-200000}" runs="${3:-10}"
scratch="$(mktemp -d /dev/shm/vantorel-bench-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
master="$scratch/master" work="$scratch/work"
term="$bin/../bench/on-terminal"
[ -x "$term" ] || { echo "build the release preset first: $term is missing"; exit 1; }

python3 "$here/make_tree.py" "$master" "$dirs" "$files"
load="$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

# dt's total against an independent count of the same files.
counted=$(find "$master" -type f ! -name '.*' -printf '%s\n' | awk '{s += $1} END {print s}')
shown=$("$bin/dt" "$master" | tail -n 2 | head -n 1 | awk '{print $1}' | tr -d '.')
echo "dt total $shown bytes; non-hidden regular files $counted bytes"
[ "$shown" = "$counted" ] || { echo "dt total differs"; exit 1; }

hyperfine -N --warmup 2 --runs "$runs" --export-markdown "$scratch/dt.md" \
  -n "dt > /dev/null" "$bin/dt $master" \
  -n "dt > /dev/null, no workers" "env VANTOREL_WALK_WORKERS=0 $bin/dt $master" \
  -n "du > /dev/null" "du -s --apparent-size $master" \
  -n "dt on a terminal" "$term $bin/dt $master" \
  -n "du on a terminal" "$term du -s --apparent-size $master"

fresh="rm -rf $work && cp -a $master $work"
hyperfine -N --runs "$runs" --prepare "bash -c '$fresh'" --export-markdown "$scratch/dp.md" \
  -n "v-dp > /dev/null" "$bin/v-dp $work DO_NOT_ASK" \
  -n "v-dp > /dev/null, no workers" "env VANTOREL_WALK_WORKERS=0 $bin/v-dp $work DO_NOT_ASK" \
  -n "rm -rf" "rm -rf $work" \
  -n "v-dp on a terminal" "$term $bin/v-dp $work DO_NOT_ASK" \
  -n "rm -rf on a terminal" "$term rm -rf $work"

bash -c "$fresh"
"$bin/v-dp" "$work" DO_NOT_ASK >/dev/null
[ ! -e "$work" ] || { echo "v-dp left $work behind"; exit 1; }

# Peak memory (KiB): the whole tree against a tenth of it, as wide and as deep.
python3 "$here/make_tree.py" "$scratch/tenth" "$((dirs / 10))" "$((files / 10))" >/dev/null
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
memory="dt: $(peak "$bin/dt" "$master") KiB on the tree, $(peak "$bin/dt" "$scratch/tenth") KiB on a tenth"
cp -a "$master" "$work"
memory="$memory; v-dp: $(peak "$bin/v-dp" "$work" DO_NOT_ASK) KiB on the tree,"
memory="$memory $(peak "$bin/v-dp" "$scratch/tenth" DO_NOT_ASK) KiB on a tenth"

cat "$scratch/dt.md" "$scratch/dp.md"
echo "peak memory: $memory"
# Ratios from the exported means (seconds, column 2).
mean() { grep -F "| \`$2\`" "$scratch/$1.md" | awk -F'|' '{gsub(/ /, "", $3); split($3, a, "±"); print a[1]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", b / a}'; }
echo "load before the runs: $load"
echo "dt speed-up over du:        $(ratio "$(mean dt 'dt > /dev/null')" "$(mean dt 'du > /dev/null')") (to /dev/null)," \
     "$(ratio "$(mean dt 'dt > /dev/null, no workers')" "$(mean dt 'du > /dev/null')") (to /dev/null, no workers)," \
     "$(ratio "$(mean dt 'dt on a terminal')" "$(mean dt 'du on a terminal')") (on a terminal)"
echo "v-dp speed-up over rm -rf:  $(ratio "$(mean dp 'v-dp > /dev/null')" "$(mean dp 'rm -rf')") (to /dev/null)," \
     "$(ratio "$(mean dp 'v-dp > /dev/null, no workers')" "$(mean dp 'rm -rf')") (to /dev/null, no workers)," \
     "$(ratio "$(mean dp 'v-dp on a terminal')" "$(mean dp 'rm -rf on a terminal')") (on a terminal)"
