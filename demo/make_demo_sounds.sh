#!/usr/bin/env bash
# Makes the sounds that soundplay plays, with sox and oggenc:
#   chime/0.wav 1.wav 2.wav   three plucked notes (a preloaded set)
#   blip.wav                  a short square-wave blip (a set loaded on demand)
#   music.ogg                 a few seconds of a plucked tune, Ogg Vorbis
# usage: make_demo_sounds.sh OUTPUT_FOLDER
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out/chime"

i=0
for note in C5 E5 G5; do
  sox -n -r 44100 -b 16 -c 1 "$out/chime/$i.wav" synth 0.9 pluck "$note" fade 0 0.9 0.5 vol 0.3
  i=$((i + 1))
done
sox -n -r 22050 -b 16 -c 1 "$out/blip.wav" synth 0.15 square 880 fade 0 0.15 0.1 vol 0.4

notes=(A3 C4 E4 A4 G3 B3 D4 G4 F3 A3 C4 F4 E3 G3 B3 E4)
parts=()
for n in "${!notes[@]}"; do
  part="$work/$n.wav"
  sox -n -r 44100 -b 16 -c 2 "$part" synth 0.35 pluck "${notes[$n]}" fade 0 0.35 0.2 vol 0.7
  parts+=("$part")
done
sox "${parts[@]}" "$work/tune.wav"
oggenc -Q -q 4 -o "$out/music.ogg" "$work/tune.wav"
