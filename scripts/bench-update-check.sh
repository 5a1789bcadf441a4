#!/usr/bin/env bash
# The time the launcher's check of an update program takes on each road, on
# the stand-in and on the stand-in grown to a large program, signed as a
# publisher signs it (update-key.sh, osslsigncode) with the material of the
# win32 tree's build. Run inside the Wine environment:
#   scripts/with-wine.sh scripts/bench-update-check.sh [runs] [megabytes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win32/bin
trust=$bin/trust
runs=${1:-5}
megabytes=${2:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# program NAME MEGABYTES: the stand-in with MEGABYTES of data after it, its
# signature line, its SHA-256 and a copy with an Authenticode signature.
program() {
  cp "$bin/standin.exe" "$work/$1.exe"
  head -c $(($2 << 20)) /dev/urandom >>"$work/$1.exe"
  "$root/scripts/update-key.sh" sign "$trust/publisher.pem" "$work/$1.exe" >"$work/$1.signature"
  echo "sha256=$(sha256sum "$work/$1.exe" | cut -c1-64)" >"$work/$1.sha256"
  osslsigncode sign -certs "$trust/publisher-code.pem" -key "$trust/publisher-code.key" -h sha256 \
    -in "$work/$1.exe" -out "$work/$1_signed.exe" >/dev/null
}
program small 0
program large "$megabytes"
cp "$trust/publisher.updateKey" "$trust/publisher.updateSigner" "$work/"
"$root/scripts/wine-run.sh" "$bin/update_check_bench.exe" "$runs" "Z:${work//\//\\}"
