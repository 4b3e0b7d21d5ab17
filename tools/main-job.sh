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
  # The text is code page 437 with CR LF line ends; show it as the console does.
  if [ "$(locale charmap 2>/dev/null)" = "UTF-8" ] && command -v iconv >/dev/null; then
    head -n 30 "$work/CONFIG.TXT" | iconv -f CP437 -t UTF-8 | tr -d '\r'
  else
    head -n 30 "$work/CONFIG.TXT" | tr -d '\r'
  fi
else
  echo "main job: data/VANTOREL.CFG or $bin/v-cfg is missing" >&2
  exit 1
fi
