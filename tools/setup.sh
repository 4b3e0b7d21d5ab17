#!/usr/bin/env bash
# Fresh machine to a working suite: packages, release build, then the main
# job: V-CFG E on the bundled sample configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec bash tools/main-job.sh
