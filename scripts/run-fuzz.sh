#!/usr/bin/env bash
# Runs every libFuzzer target of a clang build tree for a while over its seeds.
# usage: scripts/run-fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-60}
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  cp "$root/fuzz/corpus/$name"/* "$corpus"/
  echo "== $name ($seconds s)"
  "$target" -max_total_time="$seconds" -max_len=65536 "$corpus"
  rm -rf "$corpus"
done
