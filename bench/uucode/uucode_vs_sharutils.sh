#!/usr/bin/env bash
# Whole-process throughput of v-code E and D beside sharutils' uuencode and
# uudecode on the same random file in tmpfs, in one run, for classic texts;
# then for base64 texts (v-code E --base64 and D) beside coreutils' base64
# and base64 -d, and `uuencode -m`; then the peak resident size of v-code
# for growing files, which should stay flat.
#
#   bash bench/uucode/uucode_vs_sharutils.sh [size_mib] [rounds]
#
# Each command runs `rounds` times under hyperfine; the best wall time
# counts, and the mean processor time is shown beside it. Outputs are
# checked byte for byte before any figure is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mib="${1:-64}"
rounds="${2:-10}"
vcode="$PWD/build/release/bin/v-code"
[ -x "$vcode" ] || { echo "build first: cmake --build --preset release" >&2; exit 1; }
command -v uuencode >/dev/null || { echo "needs sharutils (tools/install-deps.sh)" >&2; exit 1; }
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (tools/install-deps.sh)" >&2; exit 1; }
done

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work=$(mktemp -d "$base/uucode-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/d" "$work/p"
head -c "$((size_mib << 20))" /dev/urandom > "$work/data.bin"

# best_of OUTPUT COMMAND: runs the shell command `rounds` times in $work
# (after one warm-up run) with hyperfine, each time into a fresh OUTPUT,
# removed beforehand and untimed; prints the best wall time and the mean
# processor time (user + system), in milliseconds.
best_of() {
  local output="$1" command="$2" csv="$work/times.csv"
  (cd "$work" && hyperfine --style none --warmup 1 --runs "$rounds" \
     --prepare "rm -f '$work/$output'" --export-csv "$csv" "$command" >/dev/null)
  # command,mean,stddev,median,user,system,min,max, in seconds
  awk -F, 'NR == 2 { printf "%d %d\n", $7 * 1000 + 0.5, ($5 + $6) * 1000 + 0.5 }' "$csv"
}

read -r enc_ours enc_ours_cpu < <(best_of DATA.UUE "'$vcode' E data.bin > /dev/null")
read -r enc_peer enc_peer_cpu < <(best_of peer.uue "uuencode data.bin data.bin > peer.uue")
cp "$work/DATA.UUE" "$work/d/DATA.UUE"
read -r dec_ours dec_ours_cpu < <(best_of d/data.bin "cd d && '$vcode' D DATA.UUE > /dev/null")
read -r dec_peer dec_peer_cpu < <(best_of peer.out "uudecode -o peer.out peer.uue")

# The figures count only when every output is right.
(cd "$work" && uudecode -o check.bin DATA.UUE) && cmp -s "$work/check.bin" "$work/data.bin" \
  || { echo "uudecode did not restore v-code's text" >&2; exit 1; }
cmp -s "$work/d/data.bin" "$work/data.bin" || { echo "v-code D did not restore the file" >&2; exit 1; }
cmp -s "$work/peer.out" "$work/data.bin" || { echo "uudecode did not restore its own text" >&2; exit 1; }
cp "$work/peer.uue" "$work/p/in.uue" && (cd "$work/p" && "$vcode" D in.uue >/dev/null)
cmp -s "$work/p/data.bin" "$work/data.bin" || { echo "v-code D did not restore uuencode's text" >&2; exit 1; }

# Base64: v-code's text beside coreutils' (76 characters to a line, no
# begin line) and sharutils' (the same text as v-code's).
mkdir "$work/b"
read -r b64_ours b64_ours_cpu < <(best_of DATA.UUE "'$vcode' E data.bin --base64 > /dev/null")
read -r b64_core b64_core_cpu < <(best_of core.b64 "base64 data.bin > core.b64")
read -r b64_shar b64_shar_cpu < <(best_of shar.b64 "uuencode -m data.bin data.bin > shar.b64")
cp "$work/DATA.UUE" "$work/b/DATA.UUE"
read -r b64d_ours b64d_ours_cpu < <(best_of b/data.bin "cd b && '$vcode' D DATA.UUE > /dev/null")
read -r b64d_core b64d_core_cpu < <(best_of core.out "base64 -d core.b64 > core.out")
read -r b64d_shar b64d_shar_cpu < <(best_of shar.out "uudecode -o shar.out shar.b64")
cmp -s "$work/DATA.UUE" "$work/shar.b64" || { echo "v-code's base64 text is not uuencode -m's" >&2; exit 1; }
cmp -s "$work/b/data.bin" "$work/data.bin" || { echo "v-code D did not restore its base64 text" >&2; exit 1; }
cmp -s "$work/core.out" "$work/data.bin" || { echo "base64 -d did not restore its own text" >&2; exit 1; }

rate() { awk -v mib="$size_mib" -v ms="$1" 'BEGIN { printf "%6.0f MiB/s", mib * 1000 / (ms > 0 ? ms : 1) }'; }
ratio() { awk -v ours="$1" -v peer="$2" 'BEGIN { printf "%.2fx", peer / (ours > 0 ? ours : 1) }'; }
line() {  # what ours peer ours_cpu peer_cpu peer_name
  printf '  %s  v-code %5d ms %s   %s %5d ms %s   ratio %s   (mean processor time %d / %d ms, ratio %s)\n' \
    "$1" "$2" "$(rate "$2")" "$6" "$3" "$(rate "$3")" "$(ratio "$2" "$3")" "$4" "$5" "$(ratio "$4" "$5")"
}
echo "UU throughput, ${size_mib} MiB random file in $base, best of $rounds runs, fresh output each run"
line encode "$enc_ours" "$enc_peer" "$enc_ours_cpu" "$enc_peer_cpu" uuencode
line decode "$dec_ours" "$dec_peer" "$dec_ours_cpu" "$dec_peer_cpu" uudecode
echo "Base64 throughput, the same file"
line encode "$b64_ours" "$b64_core" "$b64_ours_cpu" "$b64_core_cpu" "base64   "
line decode "$b64d_ours" "$b64d_core" "$b64d_ours_cpu" "$b64d_core_cpu" "base64 -d"
line encode "$b64_ours" "$b64_shar" "$b64_ours_cpu" "$b64_shar_cpu" "uuencode -m"
line decode "$b64d_ours" "$b64d_shar" "$b64d_ours_cpu" "$b64d_shar_cpu" "uudecode   "

echo "Peak resident size of v-code (KiB)"
for mib in 1 16 "$size_mib"; do
  head -c "$((mib << 20))" /dev/urandom > "$work/m.bin"
  rm -f "$work/M.UUE" "$work/d/m.bin"
  enc_kb=$(cd "$work" && /usr/bin/time -f %M "$vcode" E m.bin 2>&1 >/dev/null | tail -n 1)
  mv "$work/M.UUE" "$work/d/M.UUE"
  dec_kb=$(cd "$work/d" && /usr/bin/time -f %M "$vcode" D M.UUE 2>&1 >/dev/null | tail -n 1)
  printf '  %4d MiB   encode %6d   decode %6d\n' "$mib" "$enc_kb" "$dec_kb"
done
