#!/usr/bin/env bash
# Plays the sound demo inside the project's Wine environment (run through
# scripts/with-wine.sh, as `make demo` does): soundplay.exe uses sound.dll as
# a game does, the sound goes to build/demo/soundplay.wav, and a spectrogram of
# it is drawn to build/demo/soundplay.png, whose path is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/win32/bin"
demo="$root/build/demo"
mkdir -p "$demo"
capture="$demo/soundplay.wav"
rm -f "$capture"

SOUND_CAPTURE_FILE="$capture" wine "$bin/soundplay.exe" "$(winepath -w "$bin/demo_sounds")"

# The mixer writes 32-bit float samples although the file's header calls them
# integers: sox reads the samples after the 44-byte header as floats.
rate=$(soxi -r "$capture")
channels=$(soxi -c "$capture")
tail -c +45 "$capture" >"$demo/soundplay.f32"
sox -t f32 -r "$rate" -c "$channels" "$demo/soundplay.f32" -n remix - \
  spectrogram -x 1200 -y 400 -t "what soundplay played" -o "$demo/soundplay.png"
rm -f "$demo/soundplay.f32"
echo "Spectrogram of what was played: $demo/soundplay.png"
