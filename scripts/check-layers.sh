#!/usr/bin/env bash
# Keeps both deliverables reading from the top down: a file in one of their
# folders includes headers of its own folder and of the folders below it,
# never of one above it or beside it, and names the folder of each such
# header ("base/path_join.h", "core/wave_chunks.h"). The one header written
# without its folder is the sound library's public sound_api.h, as a game
# includes it.
#   check-layers.sh SOURCE_DIR
# Prints each breach; fails when there is one.
set -euo pipefail
cd "$1"

# The folders of each deliverable, bottom up. Folders of one level are
# neighbours: neither includes the other.
declare -A level=(
  [launcher/resources]=0
  [launcher/base]=1
  [launcher/shell]=2
  [launcher/online]=2
  [launcher/app]=3
  [sound/include]=0
  [sound/core]=1
  [sound/decode]=2
  [sound/stream]=3
  [sound/table]=3
  [sound/device]=4
  [sound/api]=5
)
# Included by name alone.
public_folder=sound/include

breaches=0
breach() {
  echo "$1: $2"
  breaches=$((breaches + 1))
}

for folder in "${!level[@]}"; do
  deliverable=${folder%%/*}
  for file in "$folder"/*; do
    case "$file" in *.h | *.cpp | *.rc) ;; *) continue ;; esac
    while IFS= read -r included; do
      case "$included" in
        */*)
          target=$deliverable/${included%%/*}
          [ -n "${level[$target]+set}" ] || continue
          ;;
        *)
          [ -f "$public_folder/$included" ] && [ "$deliverable" = "${public_folder%%/*}" ] && continue
          named=$(find "$deliverable" -path "$public_folder" -prune -o -name "$included" -print -quit)
          [ -n "$named" ] && breach "$file" "\"$included\" without its folder"
          continue
          ;;
      esac
      if [ "$target" = "$folder" ]; then
        continue
      elif [ "${level[$target]}" -gt "${level[$folder]}" ]; then
        breach "$file" "includes \"$included\" from $target, a layer above"
      elif [ "${level[$target]}" -eq "${level[$folder]}" ]; then
        breach "$file" "includes \"$included\" from $target, a neighbour"
      fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
  done
done

if [ "$breaches" -gt 0 ]; then
  echo "$breaches include(s) against the layers" >&2
  exit 1
fi
