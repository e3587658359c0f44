#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Usage: scripts/install-deps.sh [build|test|bench|fuzz]   (default: test)
set -euo pipefail
what=${1:-test}

build=(build-essential cmake ninja-build pkg-config
       qt6-base-dev libicu-dev dpkg-dev debian-archive-keyring
       libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
       python3 xdg-utils libcanberra-dev libxcb1-dev sound-theme-freedesktop
       qt6-wayland chromium)
test=(xvfb xauth openbox trayer xdotool x11-utils x11-apps imagemagick
      python3-pil bsdutils openssl dbus-daemon dbus-bin notification-daemon
      appstream desktop-file-utils dpkg-dev weston clang-format systemd
      at-spi2-core python3-pyatspi strace iproute2)
bench=(curl urlwatch chromium hyperfine time valgrind)
fuzz=(clang libclang-rt-14-dev)

pkgs=("${build[@]}")
case "$what" in
  build) ;;
  test) pkgs+=("${test[@]}") ;;
  bench) pkgs+=("${test[@]}" "${bench[@]}") ;;
  fuzz) pkgs+=("${fuzz[@]}") ;;
  *) echo "usage: $0 [build|test|bench|fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
