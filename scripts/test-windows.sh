#!/usr/bin/env bash
# Builds the Windows programs and runs their suite under wine, as CTest tests of
# build-windows/: every test program, the programs as they ship and their zip, the end to
# end tests, and every scenario file, its output compared with the Linux build's driver
# (build/app/scenario/brownhorn-scenario, or BROWNHORN_LINUX_DRIVER) when that exists.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BROWNHORN_WINDOWS_BUILD:-$root/build-windows}
linux_driver=${BROWNHORN_LINUX_DRIVER:-$root/build/app/scenario/brownhorn-scenario}
BROWNHORN_WINDOWS_BUILD=$build scripts/build-windows.sh -DBROWNHORN_LINUX_SCENARIO_DRIVER="$linux_driver" \
  -DBROWNHORN_WERROR=ON
# The fixture ends the wine session; this ends one that an interrupted ctest left.
trap 'tests/win32/wine_session.sh "$build/wine" stop' EXIT
ctest --test-dir "$build" --output-on-failure -j "${CTEST_JOBS:-4}" --timeout 900 "$@"
