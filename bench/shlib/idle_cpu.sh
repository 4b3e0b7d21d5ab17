#!/usr/bin/env bash
# Processor time of a program that waits for a key: window-demo (or another
# full-screen program, such as v-color, or vancostnl at its prompt) runs in
# a tmux pseudo-terminal, and its user + system time over a wait of 5
# seconds (from /proc/<pid>/stat) is reported as a share of one core,
# with its wake-ups a second (voluntary context switches, from
# /proc/<pid>/status): a wait that blocks has none.
#   [VANTOREL_MACHINE=<profile>] bench/shlib/idle_cpu.sh [build/release/bin] [seconds] [program]
set -euo pipefail
bin_dir=${1:-build/release/bin}
seconds=${2:-5}
program=${3:-window-demo}
demo=$(realpath "$bin_dir/$program")
session=idle-cpu-$$
machine=${VANTOREL_MACHINE:-host}
# env execs the demo, so the pane's process is the demo itself.
tmux new-session -d -s "$session" -x 100 -y 60 "env VANTOREL_MACHINE=$machine $demo"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
sleep 1
pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
before=$(ticks)
woken=$(wakes)
sleep "$seconds"
after=$(ticks)
woken=$(( $(wakes) - woken ))
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v w="$woken" \
  -v p="$program" -v m="$machine" 'BEGIN { printf "idle key wait of %s (%s): %d ticks of 1/%d s in %d s = %.2f%% of one core, %.1f wake-ups a second\n", p, m, t, hz, s, 100 * t / hz / s, w / s }'
tmux send-keys -t "$session" Escape
