#!/usr/bin/env bash
# Cross-builds libogg and libvorbis (with vorbisfile) for i686 Windows as static
# libraries from Debian's source packages into build/deps/i686. A build made
# with other compiler flags is replaced: the flags are recorded beside it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/deps
prefix=$work/i686
stamp=$prefix/build-flags
host=i686-w64-mingw32

# sound.dll's instruction-set baseline is SSE2 (see docs/sound.md): floating
# point in SSE registers instead of the x87 stack. The game calls in with the
# stack only as aligned as 32-bit Windows promises (4 bytes), so functions
# that keep SSE values on the stack realign it themselves.
# The libraries' configure scripts put these flags after their own: the -O3
# that libvorbis asks for everywhere would be undone by an -O2 here, and
# -ffast-math, which both add for Linux (Debian's packages, oggdec's, are
# built so) but not for Windows, is given here. Built so they decode about a
# tenth faster, and nearer to oggdec's samples (bench/vorbis_decode_bench.sh).
# -ffast-math changes how the libraries' code is compiled, nothing else: the
# processor's floating-point modes, which are the game's, are left alone.
flags="-O3 -ffast-math -msse2 -mfpmath=sse -mstackrealign"

if [ -f "$prefix/lib/libvorbisfile.a" ] && [ -f "$prefix/lib/libogg.a" ] &&
  [ "$(cat "$stamp" 2>/dev/null)" = "$flags" ]; then
  exit 0
fi

rm -rf "$prefix"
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
    # Objects of an earlier build may have other flags.
    [ -f Makefile ] && make -s distclean >/dev/null
    ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static \
      "$@" CFLAGS="$flags" PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    make -s -j"$(nproc)"
    make -s install
  )
}

build libogg
build libvorbis --with-ogg="$prefix" --disable-docs --disable-examples --disable-oggtest
echo "$flags" >"$stamp"
