#!/usr/bin/env bash
# Processor time of v-info's open report, and the speed index it shows:
# v-info runs in a tmux pseudo-terminal per machine; over `seconds` its
# user + system time (from /proc/<pid>/stat) is reported as a share of one
# core, and the speed index field is read once a second.
#   bench/vinfo/vinfo_idle_cpu.sh [build/release/bin] [seconds] [machine...]
# Machines default to the host and three simulated profiles; a simulated
# profile shows the same figure every second.
set -euo pipefail
bin_dir=${1:-build/release/bin}
seconds=${2:-10}
shift $(( $# > 2 ? 2 : $# ))
machines=("$@")
[ ${#machines[@]} -gt 0 ] || machines=(host xt-cga 486-vga-sb pentium-vesa)
program=$(realpath "$bin_dir/v-info")
hz=$(getconf CLK_TCK)
for machine in "${machines[@]}"; do
  session=vinfo-idle-$$-$machine
  tmux new-session -d -s "$session" -x 80 -y 25 "env VANTOREL_MACHINE=$machine VANTOREL_SOUND=off $program"
  sleep 1.5
  pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  figures=()
  for _ in $(seq "$seconds"); do
    sleep 1
    figures+=("$(tmux capture-pane -p -t "$session" | sed -n 's/.*Speed index *\([0-9.,]*\).*/\1/p')")
  done
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  tmux send-keys -t "$session" Escape
  sleep 0.5
  tmux kill-session -t "$session" 2>/dev/null || true
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v m="$machine" -v f="${figures[*]}" \
    'BEGIN { printf "%-13s %5.2f%% of one core over %d s; speed index: %s\n", m, 100 * t / hz / s, s, f }'
done
