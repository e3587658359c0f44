#!/usr/bin/env bash
# Sets up this machine, builds, and runs every test: the normal build, then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows
# build's suite under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j 4 --timeout 600

cmake -S . -B build-sanitize -G Ninja -DBROWNHORN_SANITIZE=ON -DBROWNHORN_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j 4 --timeout 900

# The Qt-free suite and the Windows program's tests, cross-built for Windows, under wine.
scripts/test-windows.sh
