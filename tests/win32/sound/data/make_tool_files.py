#!/usr/bin/env python3
"""Writes sound files as real tools write them when they cannot give a size
or have no sound to give, for the sound loading tests.

- ffmpeg writing a wave file to a pipe cannot go back to fill in the sizes:
  the RIFF and data sizes stay 0xFFFFFFFF, and the data runs to the end;
- RF64 (ffmpeg -rf64 always) keeps the sizes in its "ds64" chunk, filled in
  when written to a file and left 0 when written to a pipe;
- sox, ffmpeg and oggenc given no samples write a wave or Ogg Vorbis file of
  0 frames; an Ogg Vorbis file cut right after its headers has none either.

Every file with sound holds source.wav's samples (sox: 0.1 s of 16-bit stereo
at 22050 Hz), ffmpeg_pipe_cut.wav all but its last frame.

usage: make_tool_files.py OUTPUT_FOLDER
"""
import os
import struct
import subprocess
import sys

FFMPEG = ["ffmpeg", "-v", "error", "-nostdin", "-y"]
NO_SAMPLES = ["-f", "lavfi", "-i", "anullsrc=r=22050:cl=stereo", "-t", "0"]


def run(*command):
    subprocess.run(command, check=True)


def piped(*command):
    """What command writes to its standard output, a pipe."""
    return subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout


def header_pages(ogg):
    """The pages of an Ogg stream before its first page of sound (the first
    whose granule position is not 0)."""
    end = 0
    while end < len(ogg):
        assert ogg[end:end + 4] == b"OggS"
        granule = struct.unpack("<q", ogg[end + 6:end + 14])[0]
        if granule != 0:
            break
        segments = ogg[end + 26]
        end += 27 + segments + sum(ogg[end + 27:end + 27 + segments])
    return ogg[:end]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    path = lambda name: os.path.join(folder, name)
    run("sox", "-n", "-r", "22050", "-c", "2", "-b", "16", path("source.wav"), "synth", "0.1",
        "sine", "440")
    pipe = piped(*FFMPEG, "-i", path("source.wav"), "-f", "wav", "-")
    files = {
        "ffmpeg_pipe.wav": pipe,
        # A transfer of it that ended inside the last frame.
        "ffmpeg_pipe_cut.wav": pipe[:-3],
        "ffmpeg_rf64_pipe.wav": piped(*FFMPEG, "-i", path("source.wav"), "-rf64", "always", "-f",
                                      "wav", "-"),
        "ffmpeg_pipe_no_frames.wav": piped(*FFMPEG, *NO_SAMPLES, "-f", "wav", "-"),
    }
    for name, image in files.items():
        with open(path(name), "wb") as f:
            f.write(image)
    run(*FFMPEG, "-i", path("source.wav"), "-rf64", "always", path("ffmpeg_rf64.wav"))
    run("sox", "-n", "-r", "22050", "-c", "2", "-b", "16", path("sox_no_frames.wav"), "trim", "0",
        "0")
    run("oggenc", "--quiet", "-o", path("oggenc_no_frames.ogg"), path("sox_no_frames.wav"))
    run(*FFMPEG, *NO_SAMPLES, "-c:a", "libvorbis", path("ffmpeg_no_frames.ogg"))
    run("oggenc", "--quiet", "-o", path("oggenc_whole.ogg"), path("source.wav"))
    with open(path("oggenc_whole.ogg"), "rb") as f:
        headers = header_pages(f.read())
    os.remove(path("oggenc_whole.ogg"))
    with open(path("oggenc_headers_only.ogg"), "wb") as f:
        f.write(headers)


if __name__ == "__main__":
    main(sys.argv[1])
