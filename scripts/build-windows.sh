#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/ with mingw-w64. Installs the
# Debian packages it needs. Extra arguments go to the project's cmake configure step.
# Usage: scripts/build-windows.sh [-DOPTION=VALUE ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BROWNHORN_WINDOWS_BUILD:-$root/build-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${JOBS:-$(nproc)}

pkgs=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
      googletest nlohmann-json3-dev cmake ninja-build python3 dpkg-dev make
      chromium)  # the browser that the render tests' stand-in hands over
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi

# Libraries for the target, built or staged once into a prefix of their own.
deps=$build/deps
if [ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build "$build/googletest" -j "$jobs"
  cmake --install "$build/googletest"
fi
# The JSON library is headers only; its package file finds them relative to itself.
if [ ! -f "$deps/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/nlohmann "$deps/include/"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi

# libxml2 and ICU for the page-text layer, cross-built from Debian's sources.
"$root/scripts/build-windows-deps.sh" "$build/page-libs"
libs=$build/page-libs/prefix
xml=$build/page-libs/libxml2/prefix

cmake -S . -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DLIBXML2_INCLUDE_DIR="$xml/include/libxml2" -DLIBXML2_LIBRARY="$xml/lib/libxml2.a" \
      -DICU_INCLUDE_DIR="$libs/include" -DICU_UC_LIBRARY_RELEASE="$libs/lib/libicuuc.a" \
      -DICU_DATA_LIBRARY_RELEASE="$libs/lib/libicudt.a" \
      -DBROWNHORN_DESKTOP=OFF -DBROWNHORN_BENCHMARKS=OFF \
      -DGTest_DIR="$deps/lib/cmake/GTest" \
      -Dnlohmann_json_DIR="$deps/share/cmake/nlohmann_json" \
      "$@"
cmake --build "$build" -j "$jobs"

zip=$build/brownhorn-windows.zip
if [ -f "$zip" ]; then echo "windows: $zip ($(stat -c %s "$zip") bytes)"; fi
