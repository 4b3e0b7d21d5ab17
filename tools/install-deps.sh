#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing
# when they are all present. Uses sudo only when not run as root.
#   bash tools/install-deps.sh               everything: presets, tests, fuzzing, benchmarks
#   bash tools/install-deps.sh --tools-only  only what the nine utilities need to build
#                                            (cmake -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF)
set -euo pipefail

tools_packages=(
  build-essential cmake                 # compiler, make, dpkg-dev (dpkg-buildflags, dpkg-shlibdeps)
  libasound2-dev                        # ALSA headers: the sound backend loads libasound at run time
  libx11-dev                            # Xlib/XKB headers: v-light loads libX11 at run time
)
dev_packages=(
  ninja-build pkg-config                # the presets' generator; libvterm's flags
  clang libclang-rt-dev                 # libFuzzer and sanitizer runtimes
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libncurses-dev libvterm-dev           # terminal: terminfo, pseudo-terminal screen tests
  xvfb x11-xserver-utils xauth          # XKB keyboard lights, tested under Xvfb
  tmux sharutils python3                # end-to-end peers: tmux, uuencode/uudecode
  groff-base man-db                     # man pages: rendering and their warnings check
  lintian bash-completion               # the package's check; the completion functions' test
  hyperfine time gdu ncdu strace        # whole-process benchmarks and export checks: peers, counts of calls
  linux-perf stress-ng                  # where the time goes; processors kept busy for runs under load
  bindfs                                # a FUSE mount without O_TMPFILE: the writers' named way
)

packages=("${tools_packages[@]}")
case "${1:-}" in
  --tools-only) ;;
  "") packages+=("${dev_packages[@]}") ;;
  *) echo "usage: $0 [--tools-only]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
