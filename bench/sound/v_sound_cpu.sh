#!/usr/bin/env bash
# CPU use of v-sound while it plays: real-time playback through ALSA (into
# ALSA's file plugin over its null device, so nothing sounds), the same with
# the sound off (waits sleep), and a WAV render. Waits sleep in every case,
# so the CPU share of a real-time run stays a small fraction of its length.
# Usage: bench/sound/v_sound_cpu.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build/release}/bin/v-sound"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/.asoundrc" <<RC
pcm.!default { type file; slave.pcm "null"; file "$work/alsa.raw"; format "raw" }
RC

measure() {  # label, environment, effect
  local label=$1 env=$2 effect=$3
  env -u VANTOREL_SOUND HOME="$work" $env /usr/bin/time -f "%e %U %S" -o "$work/time" "$bin" "$effect" >/dev/null 2>&1
  read -r wall user sys <"$work/time"
  awk -v l="$label" -v e="$effect" -v w="$wall" -v u="$user" -v s="$sys" \
    'BEGIN { share = w > 0 ? 100 * (u + s) / w : 0
            printf("%-5s effect %s  wall %5.2f s  cpu %4.2f s  (%4.1f%% of wall)\n", l, e, w, u + s, share) }'
}

for effect in 1 4 7; do
  measure alsa "VANTOREL_SOUND=alsa" "$effect"
  measure off "VANTOREL_SOUND=off" "$effect"
  measure wav "VANTOREL_SOUND=wav:$work/x.wav" "$effect"
done
