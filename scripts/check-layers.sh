#!/usr/bin/env bash
# The window logic knows nothing of Qt: no Qt header in its sources, and the driver that
# links all of it links no Qt library.
# Usage: check-layers.sh SOURCE_DIR SCENARIO_DRIVER_BINARY
set -euo pipefail
src=$1 driver=$2
found=$(grep -rlE '#include *[<"]Q[A-Za-z]+' "$src"/monitor "$src"/persist "$src"/shell \
          "$src"/platform/*.h "$src"/platform/*.cpp "$src"/platform/sim || true)
if [ -n "$found" ]; then
  echo "Qt headers in the logic: $found"
  exit 1
fi
if ldd "$driver" | grep -i 'libQt'; then
  echo "the scenario driver links Qt"
  exit 1
fi
echo "logic libraries are free of Qt"
