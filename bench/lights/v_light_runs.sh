#!/usr/bin/env bash
# Whole-process figures of v-light against a private Xvfb:
#   - wall time of one batch-file call (v-light C T, v-light Caps On) by hyperfine,
#     next to xset q, the X tool a script would otherwise ask;
#   - processor time while the lights flash for 3 seconds (/usr/bin/time).
#   bench/lights/v_light_runs.sh [build/release/bin]
set -euo pipefail
bin_dir=$(realpath "${1:-build/release/bin}")
light=$bin_dir/v-light
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -u "$fd" number
export DISPLAY=:$number

hyperfine -N --warmup 5 \
  "$light C T" "$light Caps On" "xset q"

# The flash waits for a key on a pipe that stays open; SIGTERM ends it.
seconds=3
sleep $((seconds + 2)) | /usr/bin/time -f "flashing lights for $seconds s: user %U s, system %S s" \
  timeout -s TERM "$seconds" "$light" flash || true
