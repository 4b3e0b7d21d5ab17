#!/usr/bin/env bash
# Whole runs of v-info from start-up to the advertisement, per simulated
# machine: the detections, the report, one pass of the live loop (the input
# ends at once, which reads as Esc) and the closing screen.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/release/bin}/v-info"
args=()
for profile in xt-cga ps2-mcga 486-vga-sb pentium-vesa; do
  args+=(--command-name "$profile" "VANTOREL_MACHINE=$profile VANTOREL_SOUND=off $bin < /dev/null > /dev/null")
done
hyperfine --warmup 3 --shell=bash "${args[@]}"
