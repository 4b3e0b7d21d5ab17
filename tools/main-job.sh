#!/usr/bin/env bash
# The main job: V-CFG exports the bundled sample configuration to CONFIG.TXT
# in a scratch folder, and shows the start of the text.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/release/bin"
work="${TMPDIR:-/tmp}/vantorel-main-job"
rm -rf "$work" && mkdir -p "$work"
if [ -f data/VANTOREL.CFG ] && [ -x "$bin/v-cfg" ]; then
  cp data/VANTOREL.CFG "$work/"
  (cd "$work" && "$bin/v-cfg" E VANTOREL.CFG CONFIG.TXT)
  echo "--- $work/CONFIG.TXT (first lines)"
  head -n 20 "$work/CONFIG.TXT"
elif [ -x "$bin/v-cfg" ]; then
  "$bin/v-cfg" || true
else
  echo "built: $(ls "$bin" 2>/dev/null | tr '\n' ' ')"
fi
