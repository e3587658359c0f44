#!/usr/bin/env bash
# Builds libxml2 as a static library from Debian's newest source package, for the page-text
# layer: its HTML tokenizer follows HTML5 from 2.14 on, while Debian's stable suites carry
# 2.9. The source comes from the unstable suite through a private apt sources list (the
# system's lists stay untouched), the pinned version when it is still there, else the newest.
# Only the HTML push parser is built: no programs, tests, encodings, network or XML extras.
# Usage: scripts/build-libxml2.sh FOLDER [linux|mingw]
#   installs into FOLDER/prefix (include/libxml2, lib/libxml2.a); a second run reuses it.
#   LIBXML2_DEBIAN_VERSION overrides the pinned version.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 FOLDER [linux|mingw]" >&2; exit 2; }
dir=$(mkdir -p "$1" && cd "$1" && pwd)
target=${2:-linux}
pinned=${LIBXML2_DEBIAN_VERSION:-2.15.4+dfsg-1}
minimum=2.14
jobs=${JOBS:-6}
prefix=$dir/prefix

fail() { echo "libxml2: $*" >&2; exit 1; }

case "$target" in
  linux) toolchain=() ;;
  mingw) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake") ;;
  *) fail "unknown target $target (linux or mingw)" ;;
esac
for tool in apt-get dpkg-source cmake; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh build)"
done

# --- source ------------------------------------------------------------------------------
src=$(ls -d "$dir"/src/libxml2-*/ 2>/dev/null | head -1 || true)
if [ -z "$src" ]; then
  apt_dir=$dir/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/src"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -f "$keyring" ] || fail "$keyring is missing (package debian-archive-keyring)"
  echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian unstable main" >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
            -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
  apt-get "${apt_opts[@]}" -q update >"$dir/apt-update.log" 2>&1 ||
    { tail -5 "$dir/apt-update.log" >&2; fail "cannot read the unstable suite's source list"; }
  # --only-source: the binary name libxml2 belongs to the old libxml2.9 source there.
  cd "$dir/src"
  if ! apt-get "${apt_opts[@]}" -q source --only-source "libxml2=$pinned" >"$dir/apt-source.log" 2>&1; then
    echo "libxml2: $pinned is gone from unstable; taking the newest there" >&2
    apt-get "${apt_opts[@]}" -q source --only-source libxml2 >"$dir/apt-source.log" 2>&1 ||
      { tail -5 "$dir/apt-source.log" >&2; fail "cannot fetch the libxml2 source package"; }
  fi
  src=$(ls -d "$dir"/src/libxml2-*/ | head -1)
fi
version=$(tr -d '[:space:]' <"$src/VERSION" 2>/dev/null || true)
[ -n "$version" ] || fail "no VERSION file in $src"
if [ "$(printf '%s\n%s\n' "$minimum" "$version" | sort -V | head -1)" != "$minimum" ]; then
  fail "the source is $version; the page-text layer needs $minimum or newer (HTML5 tokenizer)"
fi

stamp=$prefix/.built-$version-$target
if [ -f "$stamp" ] && [ -f "$prefix/lib/libxml2.a" ]; then
  echo "libxml2: $version for $target, up to date in $prefix"
  exit 0
fi

# --- build -------------------------------------------------------------------------------
rm -rf "$dir/build" "$prefix"
off=(PROGRAMS TESTS DOCS PYTHON ICONV ICU ZLIB HTTP CATALOG DEBUG LEGACY MODULES OUTPUT
     PATTERN READLINE HISTORY REGEXPS SCHEMAS SCHEMATRON RELAXNG VALID XINCLUDE XPATH XPTR C14N
     READER WRITER ISO8859X SAX1 THREAD_ALLOC TLS)
options=()
for o in "${off[@]}"; do options+=("-DLIBXML2_WITH_$o=OFF"); done
# The layer gives it UTF-8 only, through the push parser and the SAX handlers.
options+=(-DLIBXML2_WITH_HTML=ON -DLIBXML2_WITH_PUSH=ON -DLIBXML2_WITH_THREADS=ON)
cmake -S "$src" -B "$dir/build" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
  "${options[@]}" >"$dir/configure.log" 2>&1 || { tail -20 "$dir/configure.log" >&2; fail "configure failed"; }
cmake --build "$dir/build" -j "$jobs" >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log" >&2; fail "build failed"; }
cmake --install "$dir/build" >"$dir/install.log" 2>&1 || { tail -20 "$dir/install.log" >&2; fail "install failed"; }
if [ "$target" = mingw ]; then
  # The headers import from a DLL unless told the library is static.
  sed -i '1i #ifndef LIBXML_STATIC\n#define LIBXML_STATIC\n#endif' "$prefix/include/libxml2/libxml/xmlexports.h"
fi
[ -f "$prefix/lib/libxml2.a" ] || fail "no $prefix/lib/libxml2.a after the install"
touch "$stamp"
echo "libxml2: $version for $target built into $prefix"
