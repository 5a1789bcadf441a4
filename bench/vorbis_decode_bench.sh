#!/usr/bin/env bash
# Whole decode of a 44.1 kHz stereo Ogg Vorbis clip, 600 s long unless told
# otherwise: oggdec (vorbis-tools over Debian's libvorbis, natively) against
# VorbisDecoder as sound.dll builds it (the cross-built libvorbis of the same
# version, under Wine), on the same file in the same run.
# usage: bench/vorbis_decode_bench.sh [SECONDS]   (after make win32)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=${1:-600}

sox -n -r 44100 -c 2 -b 16 "$work/clip.wav" synth "$seconds" pinknoise vol 0.3
oggenc --quiet --quality 5 -o "$work/clip.ogg" "$work/clip.wav"

# The median of five runs, as the Windows side takes it.
oggdec_time=$(python3 - "$work" <<'PY'
import subprocess, sys, time
work = sys.argv[1]
times = []
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(["oggdec", "--quiet", "-o", work + "/reference.wav", work + "/clip.ogg"], check=True)
    times.append(time.perf_counter() - start)
print(sorted(times)[2])
PY
)
printf 'oggdec (native): %.3f s\n' "$oggdec_time"

output=$("$root/scripts/with-wine.sh" wine "$root/build/win32/bin/vorbis_decode_bench.exe" \
  "Z:$work/clip.ogg" "Z:$work/reference.wav")
echo "$output"
ours=$(echo "$output" | sed -n 's/.*: \([0-9.]*\) s for.*/\1/p')
python3 -c "print('ratio (oggdec time / VorbisDecoder time): %.2f' % ($oggdec_time / $ours))"
