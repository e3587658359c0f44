#!/usr/bin/env bash
# Lists the DLLs a Windows program imports (ldd knows nothing of an .exe) and fails on
# Qt or on a compiler runtime DLL, which the static runtime must have left out; with
# --only, also on any DLL outside the given list.
# Usage: check-windows-imports.sh [--only DLL,DLL,...] EXE...
set -euo pipefail
only=""
if [ "${1:-}" = --only ]; then only=$2; shift 2; fi
objdump=x86_64-w64-mingw32-objdump
status=0
for exe in "$@"; do
  dlls=$($objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -fu)
  echo "$(basename "$exe") imports: $(tr '\n' ' ' <<<"$dlls")"
  while IFS= read -r dll; do
    [ -n "$dll" ] || continue
    if grep -qiE '^(qt|libstdc\+\+|libgcc|libwinpthread)' <<<"$dll"; then
      echo "  $dll must not be imported"
      status=1
    elif [ -n "$only" ] && ! tr ',' '\n' <<<"$only" | grep -qixF "$dll"; then
      echo "  $dll is not among $only"
      status=1
    fi
  done <<<"$dlls"
done
exit $status
