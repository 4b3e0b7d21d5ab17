#!/usr/bin/env bash
# Whole-process runs of v-cfg: export and import of one configuration
# file, against cp of the same file as the floor a user could expect.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="$PWD/build/release/bin/v-cfg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/VANTOREL.CFG" <<'PY'
import sys, zlib
r = bytearray(16777)
r[10:14] = b'\x03QFM'
r[14:18] = b'\x031.5'
r[0:4] = (zlib.crc32(bytes(r[4:])) ^ 0xFFFFFFFF).to_bytes(4, 'little')
open(sys.argv[1], 'wb').write(r)
PY
cd "$work"
"$bin" E >/dev/null
hyperfine -N --warmup 20 --runs 300 \
  "$bin E VANTOREL.CFG CONFIG.TXT" \
  "$bin I VANTOREL.CFG CONFIG.TXT" \
  "cp VANTOREL.CFG COPY.CFG"
/usr/bin/time -f "v-cfg E: max resident %M KiB" "$bin" E >/dev/null
