#!/usr/bin/env bash
# The main job: V-CFG exports the bundled sample configuration to CONFIG.TXT
# in a fresh scratch folder (kept, so the whole text can be read), and
# shows the start of the text.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$PWD/build/release/bin"
work="$(mktemp -d "${TMPDIR:-/tmp}/vantorel-main-job.XXXXXX")"
if [ -f data/VANTOREL.CFG ] && [ -x "$bin/v-cfg" ]; then
  cp data/VANTOREL.CFG "$work/"
  (cd "$work" && "$bin/v-cfg" E VANTOREL.CFG CONFIG.TXT)
  echo "--- $work/CONFIG.TXT (first lines)"
  # The text is in the locale's character set, with CR LF line ends.
  head -n 30 "$work/CONFIG.TXT" | tr -d '\r'
else
  echo "main job: data/VANTOREL.CFG or $bin/v-cfg is missing" >&2
  exit 1
fi
