#!/usr/bin/env bash
# The layer rule of the window logic: monitor/, persist/ and shell/ include only the
# platform interfaces (platform/*.h), the control models (platform/controls/) and each
# other, never a real or simulated platform, and no Qt, POSIX or Win32 header; the driver
# that links all of it links no Qt library.
# Usage: check-layers.sh SOURCE_DIR [SCENARIO_DRIVER_BINARY]
set -euo pipefail
src=$1 driver=${2:-}
status=0
allowed='^(platform/[A-Za-z0-9_]+\.h|platform/controls/[A-Za-z0-9_]+\.h|(monitor|persist|shell)/[A-Za-z0-9_]+\.h)$'
system_denied='^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|dlfcn\.h|sys/.*|windows\.h|winhttp\.h|shellapi\.h|shlobj\.h|winsock2\.h)$'
while IFS= read -r file; do
  while IFS= read -r line; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")
    if [[ $line =~ \" ]]; then
      [[ $inc =~ $allowed ]] && continue
    else
      [[ $inc =~ $system_denied ]] || continue
    fi
    echo "${file#"$src"/}: includes $inc"
    status=1
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src"/monitor "$src"/persist "$src"/shell -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \))
if [ $status -ne 0 ]; then
  echo "the window logic reaches past the platform interfaces"
  exit 1
fi
if [ -n "$driver" ] && ldd "$driver" | grep -i 'libQt'; then
  echo "the scenario driver links Qt"
  exit 1
fi
echo "the window logic includes only platform interfaces and control models"
