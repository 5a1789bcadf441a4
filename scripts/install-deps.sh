#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing that is already there.
# Runs as root on Debian 12. Safe to run again.
set -euo pipefail

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps.sh must run as root" >&2
    exit 1
  fi
}

packages=(
  cmake make g++ python3 clang libclang-rt-14-dev clang-format
  g++-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 xvfb x11-utils imagemagick
  locales fonts-ipafont-gothic
  libboost-dev googletest libgtest-dev libbenchmark-dev
  dpkg-dev
  # The test game, built with clang for the game compiler's ABI, is linked by lld.
  lld
  # Real sound files for the tests: sox writes wave files as tools do, the
  # next two packages bring wave and Ogg Vorbis files, vorbis-tools encodes
  # and decodes, ffmpeg writes wave files to a pipe and as RF64.
  sox alsa-utils sound-theme-freedesktop vorbis-tools ffmpeg
  # Signing and hashing the update stand-ins of the online tests; curl for the
  # download benchmark.
  openssl osslsigncode curl
  # The host tree decodes, tests and fuzzes Ogg Vorbis with Debian's libraries
  # (the Windows side links its own cross-built ones).
  libvorbis-dev pkg-config
  # zlib inflates bodies that a server sent gzip or deflate, on both trees.
  zlib1g-dev libz-mingw-w64-dev
  # The download benchmark measures against a real web server.
  nginx
)

missing=()
have_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && have_i386=1
for p in "${packages[@]}"; do
  # wine32 is an i386 package; dpkg names it with its architecture.
  name=$p
  [ "$p" = wine32 ] && name=wine32:i386
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

has_deb_src() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if [ "$have_i386" -eq 0 ] || [ ${#missing[@]} -gt 0 ] || ! has_deb_src; then
  need_root
  if [ "$have_i386" -eq 0 ]; then
    dpkg --add-architecture i386
  fi
  if ! has_deb_src; then
    cat >/etc/apt/sources.list.d/project-deb-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# Wine must run with ANSI code page 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf8$'; then
  need_root
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
