#!/usr/bin/env bash
# Sets up this machine, builds, and runs every test: the normal build, then the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded parts'
# tests under ThreadSanitizer, a Release build, then the Windows build's suite under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)

# Warnings are errors here, though not in a user's build.
cmake -S . -B build -G Ninja -DBROWNHORN_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j 4 --timeout 600

cmake -S . -B build-sanitize -G Ninja -DBROWNHORN_SANITIZE=ON -DBROWNHORN_BENCHMARKS=OFF \
  -DBROWNHORN_WERROR=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j 4 --timeout 900

# The threaded parts' tests under ThreadSanitizer: the hooks, the page read on a thread as
# it arrives, the Qt engine and the renders on threads of their own.
cmake -S . -B build-tsan -G Ninja -DBROWNHORN_TSAN=ON -DBROWNHORN_BENCHMARKS=OFF -DBROWNHORN_WERROR=ON
cmake --build build-tsan -j "$jobs" --target brownhorn_hook_tests brownhorn_html_test \
  brownhorn_engine_test brownhorn_page_load_tests brownhorn_render_rules_test \
  brownhorn_render_test brownhorn-check
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan/suppressions.txt" \
  ctest --test-dir build-tsan --output-on-failure -j 4 --timeout 900 \
    -R '^(Hook|html_text|page_engine|page_load|render_rules$|render_engine$)'

# The build a packager makes: optimised, every program and test, warnings as errors so
# that the suite sees what a newer compiler would say.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBROWNHORN_BENCHMARKS=OFF \
  -DBROWNHORN_WERROR=ON
cmake --build build-release -j "$jobs"

# The Qt-free suite and the Windows program's tests, cross-built for Windows, under wine.
scripts/test-windows.sh
