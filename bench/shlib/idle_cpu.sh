#!/usr/bin/env bash
# Processor time of a program that waits for a key: window-demo runs in a
# tmux pseudo-terminal, and its user + system time over a wait of 5 seconds
# (from /proc/<pid>/stat) is reported as a share of one core.
#   bench/shlib/idle_cpu.sh [build/release/bin] [seconds]
set -euo pipefail
bin_dir=${1:-build/release/bin}
seconds=${2:-5}
demo=$(realpath "$bin_dir/window-demo")
session=idle-cpu-$$
tmux new-session -d -s "$session" -x 100 -y 30 "$demo"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
sleep 1
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle key wait: %d ticks of 1/%d s in %d s = %.2f%% of one core\n", t, hz, s, 100 * t / hz / s }'
tmux send-keys -t "$session" Escape
