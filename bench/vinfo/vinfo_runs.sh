#!/usr/bin/env bash
# Whole runs of v-info, per simulated machine, with standard input and
# output redirected: the detections and the report, printed once as text.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$here/build/release/bin}/v-info"
args=()
for profile in xt-cga ps2-mcga 486-vga-sb pentium-vesa; do
  args+=(--command-name "$profile" "VANTOREL_MACHINE=$profile VANTOREL_SOUND=off $bin < /dev/null > /dev/null")
done
hyperfine --warmup 3 --shell=bash "${args[@]}"
