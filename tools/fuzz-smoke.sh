#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly over its
# corpus (fuzz/corpus/<target>/); any crash fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
shopt -s nullglob
ran=0
for target in build/fuzz/fuzz/*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$PWD/fuzz/corpus/$name"
  # Each target runs in a folder of its own (in memory where there is
  # /dev/shm), where it keeps its scratch files; the folder goes after it.
  scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
  args=("$scratch")
  [ -d "$corpus" ] && args+=("$corpus")
  echo "fuzz: $name for ${seconds}s"
  (cd "$scratch" && "$OLDPWD/$target" -max_total_time="$seconds" -print_final_stats=0 "${args[@]}" >"$scratch.log" 2>&1) || {
    tail -n 40 "$scratch.log"; echo "fuzz: $name failed"; exit 1; }
  rm -rf "$scratch" "$scratch.log"
  ran=$((ran + 1))
done
echo "fuzz: $ran targets ran clean"
