#!/usr/bin/env python3
"""Writes wave files as real tools write them, for the sound loading tests.

sox makes the sound; where sox itself never writes a layout that other tools
do (chunks before "fmt ", odd-sized chunks with pad bytes, a RIFF size that
counts the RIFF header), the sox file is taken apart and its chunks written
again in that layout.

usage: make_wave_variants.py OUTPUT_FOLDER
"""
import os
import struct
import subprocess
import sys
import tempfile


def sox(path, *options, effect=("synth", "0.25", "sine", "440")):
    """Writes path from sox's null input: options set the format, effect the sound."""
    subprocess.run(["sox", "-n", *options, path, *effect], check=True)


def chunks_of(path):
    """The (identifier, body) pairs of a RIFF wave file, in file order."""
    with open(path, "rb") as f:
        image = f.read()
    assert image[:4] == b"RIFF" and image[8:12] == b"WAVE"
    found, offset = [], 12
    while offset + 8 <= len(image):
        name, size = image[offset:offset + 4], struct.unpack("<I", image[offset + 4:offset + 8])[0]
        found.append((name, image[offset + 8:offset + 8 + size]))
        offset += 8 + size + (size & 1)
    return dict(found)


def chunk(name, body):
    """A chunk with the pad byte that an odd body is followed by."""
    return name + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def riff(chunks, riff_size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


def main(folder):
    os.makedirs(folder, exist_ok=True)
    # Straight from sox.
    sox(os.path.join(folder, "sox_extensible_16bit_4ch.wav"), "-c", "4", "-b", "16", "-r", "22050")
    sox(os.path.join(folder, "sox_pcm_8bit_mono.wav"), "-c", "1", "-b", "8", "-r", "11025")
    sox(os.path.join(folder, "sox_extensible_24bit_stereo.wav"), "-c", "2", "-b", "24", "-r", "48000")
    sox(os.path.join(folder, "sox_float_32bit_stereo.wav"), "-c", "2", "-e", "floating-point", "-b", "32",
        "-r", "44100")

    with tempfile.TemporaryDirectory() as scratch:
        stereo = os.path.join(scratch, "stereo.wav")
        sox(stereo, "-c", "2", "-b", "16", "-r", "44100")
        parts = chunks_of(stereo)
        odd = os.path.join(scratch, "odd.wav")
        sox(odd, "-c", "1", "-b", "8", "-r", "8000")
        odd_parts = chunks_of(odd)
    # 8-bit mono: dropping the last sample leaves a data chunk of odd size.
    odd_data = odd_parts[b"data"][:-1] if len(odd_parts[b"data"]) % 2 == 0 else odd_parts[b"data"]

    info = b"INFO" + chunk(b"ISFT", b"make_wave_variants\0") + chunk(b"ICMT", b"odd\0")
    variants = {
        # Padding and tags before the format, as editors and recorders write them.
        "chunks_before_fmt.wav": riff([chunk(b"JUNK", b"\0" * 27), chunk(b"LIST", info),
                                       chunk(b"fmt ", parts[b"fmt "]), chunk(b"data", parts[b"data"])]),
        # An odd data chunk, its pad byte, then a tag chunk.
        "odd_data_with_pad.wav": riff([chunk(b"fmt ", odd_parts[b"fmt "]), chunk(b"data", odd_data),
                                       chunk(b"LIST", info)]),
    }
    plain = riff([chunk(b"fmt ", parts[b"fmt "]), chunk(b"data", parts[b"data"])])
    # The RIFF size counts the RIFF header too: it equals the file's length.
    variants["riff_size_is_file_length.wav"] = riff(
        [chunk(b"fmt ", parts[b"fmt "]), chunk(b"data", parts[b"data"])], riff_size=len(plain))
    for name, image in variants.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(image)


if __name__ == "__main__":
    main(sys.argv[1])
