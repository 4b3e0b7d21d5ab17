#!/usr/bin/env bash
# Whole-process runs of v-cfg on the sample configuration: the export of
# data/VANTOREL.CFG and the import of its full text (484 keyword lines),
# beside the start-up of /bin/true and a plain copy of the same files, the
# floor of any program that reads and writes them.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="$PWD/build/release/bin/v-cfg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/VANTOREL.CFG "$work/"
cd "$work"
"$bin" E >/dev/null
hyperfine -N --warmup 20 --runs "${RUNS:-300}" \
  "/bin/true" \
  "cp VANTOREL.CFG COPY.CFG" \
  "cp CONFIG.TXT COPY.TXT" \
  "$bin E VANTOREL.CFG CONFIG.TXT" \
  "$bin I VANTOREL.CFG CONFIG.TXT"
/usr/bin/time -f "v-cfg E: max resident %M KiB" "$bin" E >/dev/null
/usr/bin/time -f "v-cfg I: max resident %M KiB" "$bin" I >/dev/null
