#!/usr/bin/env bash
# Whole-process figures of v-light against a private Xvfb:
#   - wall time of one batch-file call (v-light C T, v-light Caps On) by hyperfine,
#     next to xset q, the X tool a script would otherwise ask;
#   - processor time while the lights flash (tmux pseudo-terminal, 3 seconds,
#     user + system from /proc/<pid>/stat) as a share of one core.
#   bench/lights/v_light_runs.sh [build/release/bin]
set -euo pipefail
bin_dir=$(realpath "${1:-build/release/bin}")
light=$bin_dir/v-light
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
session=v-light-bench-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
read -r -u "$fd" number
export DISPLAY=:$number

hyperfine -N --warmup 5 \
  "$light C T" "$light Caps On" "xset q"

seconds=3
tmux new-session -d -s "$session" -x 100 -y 40 "env DISPLAY=$DISPLAY $light flash"
sleep 1
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "flashing lights: %d ticks of 1/%d s in %d s = %.2f%% of one core\n", t, hz, s, 100 * t / hz / s }'
tmux send-keys -t "$session" x
