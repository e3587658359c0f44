#!/usr/bin/env bash
# The layer rule of the window logic: monitor/, persist/ and shell/ include only the
# platform interfaces (platform/*.h), the control models (platform/controls/) and each
# other, never a real or simulated platform, and no Qt, POSIX or Win32 header; the driver
# that links all of it links no Qt library. The parts every backend shares take no
# backend's headers either, and the platform includes nothing of the logic.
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
# What every backend shares is no backend: the interfaces, the control models, the load
# policy, the desktop rules, the page text and the hooks include no toolkit or system
# header, and the interfaces choose no platform.
shared=()
for dir in platform/controls platform/catalogues platform/desktop platform/headless platform/html \
           platform/hooks; do
  [ -d "$src/$dir" ] && shared+=("$src/$dir")
done
while IFS= read -r file; do
  while IFS= read -r line; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")
    [[ $line =~ \" ]] && continue
    [[ $inc =~ $system_denied ]] || continue
    echo "${file#"$src"/}: includes $inc"
    status=1
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <({ [ ${#shared[@]} -gt 0 ] && find "${shared[@]}" -type f \( -name '*.h' -o -name '*.cpp' \); \
           find "$src/platform" "$src/platform/engines" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) \
             2>/dev/null; } | sort -u)
if [ -d "$src/platform" ] && grep -nE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*(_WIN32|__linux__|__unix__|Q_OS_)' \
     "$src"/platform/*.h "$src"/platform/controls/*.h; then
  echo "an interface chooses a platform"
  status=1
fi
if [ -d "$src/platform/linux" ] && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q|Qt|platform/qt/)' \
     "$src/platform/linux"; then
  echo "platform/linux/ is the part of Linux that is no Qt"
  status=1
fi
if [ $status -ne 0 ]; then
  echo "a part that every backend shares reaches into one"
  exit 1
fi
# The platform is below the logic: what it needs of the logic is handed to it.
if [ -d "$src/platform" ] && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](monitor|persist|shell)/' \
     --include='*.h' --include='*.cpp' --include='*.h.in' "$src/platform"; then
  echo "the platform reaches up into the window logic"
  exit 1
fi
if [ -n "$driver" ] && ldd "$driver" | grep -i 'libQt'; then
  echo "the scenario driver links Qt"
  exit 1
fi
echo "the window logic includes only platform interfaces and control models; the shared platform parts no backend"
