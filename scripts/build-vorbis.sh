#!/usr/bin/env bash
# Cross-builds libogg and libvorbis (with vorbisfile) for i686 Windows as static
# libraries from Debian's source packages, once, into build/deps/i686.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/deps
prefix=$work/i686
host=i686-w64-mingw32

if [ -f "$prefix/lib/libvorbisfile.a" ] && [ -f "$prefix/lib/libogg.a" ]; then
  exit 0
fi

mkdir -p "$work/src"
cd "$work/src"

build() {
  local package=$1
  shift
  local dir
  dir=$(find . -maxdepth 1 -type d -name "$package-*" | head -n 1)
  if [ -z "$dir" ]; then
    apt-get source -qq "$package" >/dev/null
    dir=$(find . -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  (
    cd "$dir"
    [ -x configure ] || autoreconf -fi
    ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
      "$@" CFLAGS="-O2" PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    make -s -j"$(nproc)"
    make -s install
  )
}

build libogg
build libvorbis --with-ogg="$prefix" --disable-docs --disable-examples --disable-oggtest
