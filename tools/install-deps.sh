#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing
# when they are all present. Uses sudo only when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev                 # libFuzzer and sanitizer runtimes
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libncurses-dev libvterm-dev           # terminal: terminfo, pseudo-terminal screen tests
  libasound2-dev                        # ALSA sound backend
  libx11-dev xvfb x11-xserver-utils xauth  # XKB keyboard lights, tested under Xvfb
  tmux sharutils python3                # end-to-end peers: tmux, uuencode/uudecode
  groff-base man-db                     # man pages: rendering and their warnings check
  hyperfine time                        # whole-process benchmarks
)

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
