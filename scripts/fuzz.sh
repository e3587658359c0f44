#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each, all at once, for SECONDS on its committed seed corpus. New inputs go to
# build-fuzz/corpus; a failing input is kept as build-fuzz/crash-TARGET-*.
# Usage: scripts/fuzz.sh [SECONDS]   (default: 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh fuzz

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBROWNHORN_FUZZ=ON \
  -DBROWNHORN_WERROR=OFF -DBROWNHORN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=(page_text well_nested search settings restore)
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

declare -A max_len=([page_text]=100000 [well_nested]=100000 [search]=4096 [settings]=8192 [restore]=8192)
# libFuzzer grows its inputs slowly from the seeds' lengths; pages are large, so the page
# readers try every length up to max_len from the start.
declare -A len_control=([page_text]=0 [well_nested]=0 [search]=100 [settings]=100 [restore]=100)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
      -len_control="${len_control[$t]}" \
      -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$t-" \
      "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" > "build-fuzz/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second' "build-fuzz/fuzz_$t.log" || echo done)"
  else
    echo "fuzz_$t FAILED:" >&2
    tail -n 40 "build-fuzz/fuzz_$t.log" >&2
    status=1
  fi
done
exit $status
