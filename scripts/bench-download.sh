#!/usr/bin/env bash
# DownloadFile against curl on one file from one loopback server: the
# benchmark program (under Wine) starts the server and writes its address
# into a handshake folder; curl fetches the file from there first, then the
# program measures DownloadFile and prints both. Run inside the Wine
# environment: scripts/with-wine.sh scripts/bench-download.sh [runs] [megabytes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
megabytes=${2:-50}
handshake=$(mktemp -d)
trap 'rm -rf "$handshake"' EXIT

WINE_UNMANAGED_WINDOWS=1 "$root/scripts/wine-run.sh" "$root/build/win32/bin/download_bench.exe" \
  "$runs" "$megabytes" "Z:$handshake" &
bench=$!
for _ in $(seq 600); do
  [ -f "$handshake/url.txt" ] && break
  sleep 0.1
done
url=$(cat "$handshake/url.txt")
for _ in $(seq "$runs"); do
  curl -s -o "$handshake/curl.bin" -w '%{time_total}\n' "$url" >>"$handshake/curl.tmp"
done
mv "$handshake/curl.tmp" "$handshake/curl.txt"
wait "$bench"
