#!/usr/bin/env bash
# Builds the nine utilities as a Debian package build would: the compiler
# and linker flags of dpkg-buildflags (every hardening feature on), build
# type None, no tests or benchmarks. Warnings are errors here, so that CI
# sees any warning those flags bring out. Build folder: build/debian-flags;
# tools/package-deb.sh packs the Debian package from it, whose Maintainer is
# VANTOREL_PACKAGE_MAINTAINER when set, else the last commit's author.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build/debian-flags -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF -DVANTOREL_WERROR=ON \
  -DVANTOREL_PACKAGE_MAINTAINER="${VANTOREL_PACKAGE_MAINTAINER:-}" >/dev/null
cmake --build build/debian-flags --target utilities packaged_files -j "${JOBS:-$(nproc)}"
