#!/usr/bin/env bash
# Makes the Debian package from the release build with CPack and shows its
# control fields and contents: build/release/vantorel_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target utilities -j "${JOBS:-$(nproc)}"
log=build/release/cpack.log
(cd build/release && cpack -G DEB) >"$log" 2>&1 || { cat "$log"; exit 1; }
deb=$(ls -t build/release/vantorel_*.deb | head -n 1)
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"
echo "$deb"
