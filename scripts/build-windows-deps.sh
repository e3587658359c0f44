#!/usr/bin/env bash
# Cross-builds libxml2 and ICU for x86-64 mingw-w64 from Debian's source packages, as static
# libraries for the Windows page-text layer: ICU under build-windows/page-libs/prefix, libxml2
# (the newest, as on Linux: scripts/build-libxml2.sh) under build-windows/page-libs/libxml2/prefix.
# The sources come through private apt sources lists: the system's lists stay untouched.
# ICU's data is trimmed to the converters and their aliases, which is all the layer opens
# (case folding is compiled into the common library).
# Usage: scripts/build-windows-deps.sh [deps-folder]    (default: build-windows/page-libs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(mkdir -p "${1:-$root/build-windows/page-libs}" && cd "${1:-$root/build-windows/page-libs}" && pwd)
prefix=$deps/prefix
host=x86_64-w64-mingw32
jobs=${JOBS:-6}
# libxml2 first: the same source and options as the Linux build's.
JOBS=$jobs "$root/scripts/build-libxml2.sh" "$deps/libxml2" mingw
# An older libxml2 once built into this prefix must not be found beside the new one.
rm -rf "$prefix/include/libxml2" "$prefix"/lib/libxml2.* "$prefix/lib/pkgconfig/libxml-2.0.pc" \
  "$prefix/lib/cmake/libxml2"* "$prefix/bin/xml2-config"
stamp=$prefix/.built-v2
[ -f "$stamp" ] && { echo "windows deps: up to date in $prefix"; exit 0; }

for tool in $host-gcc-posix $host-g++-posix dpkg-source python3 make; do
  command -v "$tool" >/dev/null || { echo "windows deps: $tool is missing (scripts/install-deps.sh windows)" >&2; exit 1; }
done

# --- sources -------------------------------------------------------------------------------
apt_dir=$deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
mirror=http://deb.debian.org/debian
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror bookworm main
deb-src [signed-by=$keyring] $mirror bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
apt-get "${apt_opts[@]}" -q update >/dev/null

# The Linux build's ICU version where it is installed, so both builds decode pages alike.
fetch() {  # source-package binary-package
  local want
  want=$(dpkg-query -W -f='${source:Version}' "$2" 2>/dev/null || true)
  cd "$deps/src"
  if ! ls -d "$1"-*/ >/dev/null 2>&1; then
    if [ -n "$want" ] && apt-get "${apt_opts[@]}" -q source "$1=$want" >/dev/null 2>&1; then :
    else apt-get "${apt_opts[@]}" -q source "$1" >/dev/null; fi
  fi
  ls -d "$deps/src/$1"-*/ | head -1
}
icu_src=$(fetch icu libicu-dev)
echo "windows deps: sources $icu_src"

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
common_flags="-O2 -ffunction-sections -fdata-sections"

# --- ICU: a host build for the data tools, then the cross build with trimmed data -------------
# Debian ships ICU's data prebuilt, so it is trimmed with icupkg rather than a data filter.
if [ ! -f "$deps/icu-host/bin/icupkg" ]; then
  rm -rf "$deps/icu-host" && mkdir -p "$deps/icu-host" && cd "$deps/icu-host"
  CC=gcc CXX=g++ AR=ar RANLIB=ranlib CFLAGS=-O1 CXXFLAGS=-O1 "$icu_src/source/configure" \
    --disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex \
    >configure.log
  make -j"$jobs" >make.log
fi
dat=$(ls "$icu_src"/source/data/in/icudt*l.dat | head -1)
full=$deps/icu-full/${dat##*/}
if [ ! -f "$full" ]; then
  mkdir -p "$deps/icu-full" && cp "$dat" "$full"
  icupkg=(env LD_LIBRARY_PATH="$deps/icu-host/lib" "$deps/icu-host/bin/icupkg")
  # icupkg reads its package from the current folder, by a plain ".dat" name.
  (cd "$deps/icu-full" && "${icupkg[@]}" -l "${dat##*/}") |
    grep -v -e '^cnvalias\.icu$' -e '\.cnv$' >"$deps/icu-drop.txt"
  (cd "$deps/icu-full" && "${icupkg[@]}" --ignore-deps -r "$deps/icu-drop.txt" "${dat##*/}" "$dat")
  echo "windows deps: ICU data $(stat -c %s "$full") -> $(stat -c %s "$dat") bytes"
fi
if [ ! -f "$prefix/lib/libicuuc.a" ]; then
  rm -rf "$deps/icu-win" && mkdir -p "$deps/icu-win" && cd "$deps/icu-win"
  CFLAGS="$common_flags" CXXFLAGS="$common_flags -std=c++17" CPPFLAGS="-DU_STATIC_IMPLEMENTATION" \
    "$icu_src/source/configure" --host=$host --prefix="$prefix" \
    --with-cross-build="$deps/icu-host" --enable-static --disable-shared \
    --with-data-packaging=static --disable-tests --disable-samples --disable-extras \
    --disable-tools --disable-icuio --disable-layoutex >configure.log
  make -j"$jobs" >make.log
  # ICU's install puts its data under bin/ and does not make that folder itself.
  mkdir -p "$prefix/bin" "$prefix/lib"
  make install >install.log
  # Static ICU on Windows carries an "s" prefix; the usual names let CMake's FindICU see them.
  for lib in "$prefix"/lib/libsicu*.a; do cp -f "$lib" "$prefix/lib/lib${lib##*/libs}"; done
  # The data library is left in the build as "sicudt.a"; the installed one is a stub.
  cp -f "$deps/icu-win/lib/sicudt.a" "$prefix/lib/libicudt.a"
  sed -i '1i #ifndef U_STATIC_IMPLEMENTATION\n#define U_STATIC_IMPLEMENTATION\n#endif' "$prefix/include/unicode/uconfig.h"
fi
touch "$stamp"
echo "windows deps: built into $prefix"
ls -l "$prefix"/lib/*.a
