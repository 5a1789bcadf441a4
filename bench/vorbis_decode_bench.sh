#!/usr/bin/env bash
# The decode of a 44.1 kHz stereo Ogg Vorbis clip, 600 s long unless told
# otherwise, like with like: oggdec (vorbis-tools over Debian's libvorbis,
# natively) writing to /dev/null against VorbisDecoder as sound.dll builds it
# (32-bit, the cross-built libvorbis of the same version, under Wine)
# dropping what it decodes, on the same file, in pairs taken in turn.
#
# oggdec is timed from its start to its end (its start-up, a few
# milliseconds, counts against it); ours from opening the file to its end,
# inside a program whose start under Wine is not counted. Each pair runs
# oggdec first, then ours; the medians of the pairs give the ratio. Ours is
# also timed decoding into one block, as a sound decoded whole is.
# usage: bench/vorbis_decode_bench.sh [SECONDS] [PAIRS]   (after make win32)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=${1:-600}
pairs=${2:-5}
bench="$root/build/win32/bin/vorbis_decode_bench.exe"

sox -n -r 44100 -c 2 -b 16 "$work/clip.wav" synth "$seconds" pinknoise vol 0.3
oggenc --quiet --quality 5 -o "$work/clip.ogg" "$work/clip.wav"
oggdec --quiet -o "$work/reference.wav" "$work/clip.ogg"

python3 - "$work" "$pairs" "$root/scripts/with-wine.sh" "$bench" <<'PY'
import re, statistics, subprocess, sys, time
work, pairs, with_wine, bench = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
clip = "Z:" + work + "/clip.ogg"
oggdec, discarded, whole = [], [], []
for _ in range(pairs):
    start = time.perf_counter()
    subprocess.run(["oggdec", "--quiet", "-o", "/dev/null", work + "/clip.ogg"], check=True)
    oggdec.append(time.perf_counter() - start)
    out = subprocess.run([with_wine, "wine", bench, clip], check=True, capture_output=True,
                         text=True).stdout
    discarded.append(float(re.search(r"discarded: ([0-9.]+) s", out).group(1)))
    whole.append(float(re.search(r"whole: ([0-9.]+) s", out).group(1)))
o, d, w = (statistics.median(x) for x in (oggdec, discarded, whole))
print("median of %d pairs:" % pairs)
print("  oggdec -o /dev/null (native, 64-bit):     %.3f s" % o)
print("  VorbisDecoder, dropped (win32, Wine):     %.3f s" % d)
print("  VorbisDecoder, into one block (DecodedBlock): %.3f s" % w)
print("ratio (oggdec time / ours, dropped): %.2f" % (o / d))
print("ratio (oggdec time / ours, into one block): %.2f" % (o / w))
out = subprocess.run([with_wine, "wine", bench, clip, "Z:" + work + "/reference.wav"],
                     check=True, capture_output=True, text=True).stdout
print(out.strip().splitlines()[-1])
PY
