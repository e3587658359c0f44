#!/usr/bin/env bash
# Fails when a C++ file differs from .clang-format. With --fix, formats them instead.
# Generated files are left as their generator writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = --fix ] && fix=1
format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(find app bench monitor persist platform shell tests \
  \( -name '*.cpp' -o -name '*.h' \) -type f ! -name CaseFoldingTable.cpp | sort)
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found"; exit 1; }
if [ $fix = 1 ]; then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files as .clang-format says"
fi
