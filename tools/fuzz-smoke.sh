#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly over its
# corpus (fuzz/corpus/<target>/), as many at a time as there are
# processors (FUZZ_JOBS), each for the same FUZZ_SECONDS; any crash fails
# the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_JOBS:-$(nproc)}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

# One target: in a folder of its own (in memory where there is /dev/shm),
# where it keeps its scratch files; the folder goes after it. Its log is
# shown only when it fails.
run_target() {
  local target=$1 name corpus scratch status=0
  name=$(basename "$target")
  corpus="$PWD/fuzz/corpus/$name"
  scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
  local args=("$scratch")
  [ -d "$corpus" ] && args+=("$corpus")
  (cd "$scratch" && "$OLDPWD/$target" -max_total_time="$seconds" -print_final_stats=0 "${args[@]}" \
    >"$scratch.log" 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name ran ${seconds}s clean"
  else
    { tail -n 40 "$scratch.log"; echo "fuzz: $name failed"; } >&2
  fi
  rm -rf "$scratch" "$scratch.log"
  return "$status"
}
export -f run_target
export seconds

shopt -s nullglob
targets=()
for target in build/fuzz/fuzz/*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ "${#targets[@]}" -gt 0 ] || { echo "fuzz: no targets built"; exit 1; }
echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $jobs at a time"
printf '%s\0' "${targets[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'run_target "$1"' run_target || {
  echo "fuzz: a target failed"; exit 1; }
echo "fuzz: ${#targets[@]} targets ran clean"
