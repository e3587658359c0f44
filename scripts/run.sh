#!/usr/bin/env bash
# Sets up this machine, builds, and starts the program. Its settings files live beside
# the executable, in build/app/desktop/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target brownhorn
exec build/app/desktop/brownhorn "$@"
