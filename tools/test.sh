#!/usr/bin/env bash
# Builds and runs every test: the release build, once more with the shipped
# data installed where a user's machine has it, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tree walk's tests
# under ThreadSanitizer, then a short run of each fuzz target over its
# corpus, then the nine utilities built once with Debian's hardening flags
# and packed twice from that build into the same bytes, which lintian
# accepts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The suite does not see the machine: with the utilities and their data
# installed as `cmake --install --prefix ~/.local` and the package leave
# them (in HOME and in a system data folder, their programs on PATH), every
# test passes as before.
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
cmake --install build/release --prefix "$installed/home/.local" >/dev/null
cmake --install build/release --prefix "$installed/usr" >/dev/null
env -u XDG_DATA_HOME HOME="$installed/home" XDG_DATA_DIRS="$installed/usr/share" \
  PATH="$installed/home/.local/bin:$installed/usr/bin:$PATH" ctest --preset release -j "$jobs"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs"

# Only the tests of the tree walk and of dt and v-dp, which use it.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --preset tsan -j "$jobs"

bash tools/fuzz-smoke.sh

bash tools/package-deb.sh --check
