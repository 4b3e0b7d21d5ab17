#!/usr/bin/env bash
# Whole-process runs of vancostnl with piped keys: a full cost file for 020
# (banner, basis areas, unpacking BUITELND.DAT, cost file), against cp of
# the finished cost file as the floor a user could expect; then its peak memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
bin="$PWD/build/release/bin/vancostnl"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/PTTBASIS.DAT data/BUITELND.DAT "$work"
cd "$work"
printf '020\r' >keys.in
"$bin" <keys.in >/dev/null
cp VANCSTNL.CST FINISHED.CST
# Each run starts without a cost file, so no overwrite question comes.
hyperfine --warmup 20 --runs 300 --prepare "rm -f VANCSTNL.CST" \
  "'$bin' <keys.in >/dev/null" \
  "cp FINISHED.CST COPY.CST"
rm -f VANCSTNL.CST
/usr/bin/time -f "vancostnl 020: max resident %M KiB" "$bin" <keys.in >/dev/null
