#!/usr/bin/env bash
# Regenerates VanCostNL's shipped data from their readable sources:
#   data/pttbasis.txt -> data/PTTBASIS.DAT   (basis-area records)
#   data/buitelnd.txt -> data/BUITELND.DAT   (packed foreign tariff lines)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target pttbasis-build tariff-pack >/dev/null
build/release/tools/pttbasis-build data/pttbasis.txt data/PTTBASIS.DAT
build/release/tools/tariff-pack data/buitelnd.txt data/BUITELND.DAT
echo "data/PTTBASIS.DAT: $(stat -c %s data/PTTBASIS.DAT) bytes; data/BUITELND.DAT: $(stat -c %s data/BUITELND.DAT) bytes"
