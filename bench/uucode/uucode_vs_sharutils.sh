#!/usr/bin/env bash
# Whole-process throughput of v-code E and D beside sharutils' uuencode and
# uudecode on the same random file in tmpfs, in one run; then the peak
# resident size of v-code for growing files, which should stay flat.
#
#   bash bench/uucode/uucode_vs_sharutils.sh [size_mib] [rounds]
#
# Each command runs `rounds` times; the best wall time counts. Outputs are
# checked byte for byte before any figure is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mib="${1:-64}"
rounds="${2:-5}"
vcode="$PWD/build/release/bin/v-code"
[ -x "$vcode" ] || { echo "build first: cmake --build --preset release" >&2; exit 1; }
command -v uuencode >/dev/null || { echo "needs sharutils (tools/install-deps.sh)" >&2; exit 1; }

base=/dev/shm
[ -d "$base" ] && [ -w "$base" ] || base="${TMPDIR:-/tmp}"
work=$(mktemp -d "$base/uucode-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/d" "$work/p"
head -c "$((size_mib << 20))" /dev/urandom > "$work/data.bin"

now_ns() { date +%s%N; }
# best_of NAME COMMAND...: runs the command `rounds` times in $work, prints
# the best wall time in milliseconds.
best_of() {
  local best=""
  for _ in $(seq "$rounds"); do
    local start end
    start=$(now_ns)
    (cd "$work" && "$@") >/dev/null 2>&1
    end=$(now_ns)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

enc_ours=$(best_of "$vcode" E data.bin)
enc_peer=$(best_of sh -c 'uuencode data.bin data.bin > peer.uue')
cp "$work/DATA.UUE" "$work/d/DATA.UUE"
dec_ours=$(best_of sh -c "cd d && '$vcode' D DATA.UUE")
dec_peer=$(best_of uudecode -o peer.out peer.uue)

# The figures count only when every output is right.
(cd "$work" && uudecode -o check.bin DATA.UUE) && cmp -s "$work/check.bin" "$work/data.bin" \
  || { echo "uudecode did not restore v-code's text" >&2; exit 1; }
cmp -s "$work/d/DATA.BIN" "$work/data.bin" || { echo "v-code D did not restore the file" >&2; exit 1; }
cmp -s "$work/peer.out" "$work/data.bin" || { echo "uudecode did not restore its own text" >&2; exit 1; }
cp "$work/peer.uue" "$work/p/in.uue" && (cd "$work/p" && "$vcode" D in.uue >/dev/null)
cmp -s "$work/p/data.bin" "$work/data.bin" || { echo "v-code D did not restore uuencode's text" >&2; exit 1; }

rate() { awk -v mib="$size_mib" -v ms="$1" 'BEGIN { printf "%8.0f MiB/s", mib * 1000 / (ms > 0 ? ms : 1) }'; }
ratio() { awk -v ours="$1" -v peer="$2" 'BEGIN { printf "%.2fx", peer / (ours > 0 ? ours : 1) }'; }
echo "UU throughput, ${size_mib} MiB random file in $base, best of $rounds"
printf '  encode  v-code %6d ms %s   uuencode %6d ms %s   ratio %s\n' \
  "$enc_ours" "$(rate "$enc_ours")" "$enc_peer" "$(rate "$enc_peer")" "$(ratio "$enc_ours" "$enc_peer")"
printf '  decode  v-code %6d ms %s   uudecode %6d ms %s   ratio %s\n' \
  "$dec_ours" "$(rate "$dec_ours")" "$dec_peer" "$(rate "$dec_peer")" "$(ratio "$dec_ours" "$dec_peer")"

if [ -x /usr/bin/time ]; then
  echo "Peak resident size of v-code (KiB)"
  for mib in 1 16 "$size_mib"; do
    head -c "$((mib << 20))" /dev/urandom > "$work/m.bin"
    rm -f "$work/M.UUE"
    enc_kb=$(cd "$work" && /usr/bin/time -f %M "$vcode" E m.bin 2>&1 >/dev/null | tail -n 1)
    mv "$work/M.UUE" "$work/d/M.UUE"
    dec_kb=$(cd "$work/d" && /usr/bin/time -f %M "$vcode" D M.UUE 2>&1 >/dev/null | tail -n 1)
    printf '  %4d MiB   encode %6d   decode %6d\n' "$mib" "$enc_kb" "$dec_kb"
  done
fi
