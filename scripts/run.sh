#!/usr/bin/env bash
# Sets up this machine, builds, and starts the program. Its settings files live beside
# the executable, in build/app/desktop/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -G Ninja
# Every program the README names, not only the one started here.
cmake --build build -j "$(nproc)"
exec build/app/desktop/brownhorn "$@"
