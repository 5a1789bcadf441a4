#!/usr/bin/env python3
"""Builds the release for publishers from a built win32 tree.

    make-dist.py BIN_FOLDER OUT_FOLDER

OUT_FOLDER/<name>/ receives launcher.exe and sound.dll, the game's header
(sound/include/ as include/), docs/, a sample launcher.ini, the script that
signs update programs and SHA256SUMS; OUT_FOLDER/<name>.zip holds that
folder. <name> carries the commit, and "-modified" when the sources differ
from it. The zip is reproducible: its entries are in name order, each dated
with the commit's time and stored with the same attributes, so two builds of
one commit give the same bytes.
"""

import hashlib
import pathlib
import shutil
import subprocess
import sys
import time
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def git(*arguments):
    return subprocess.run(["git", "-C", str(ROOT), *arguments], check=True,
                          capture_output=True, text=True).stdout.strip()


def release_files(bin_folder):
    """(path in the release, source file) for every file of the release."""
    files = [("launcher.exe", bin_folder / "launcher.exe"),
             ("sound.dll", bin_folder / "sound.dll"),
             ("launcher.ini", ROOT / "launcher" / "launcher.ini"),
             ("update-key.sh", ROOT / "scripts" / "update-key.sh")]
    for folder, target in ((ROOT / "sound" / "include", "include"), (ROOT / "docs", "docs")):
        files += [(target + "/" + path.relative_to(folder).as_posix(), path)
                  for path in folder.rglob("*") if path.is_file()]
    return sorted(files)


def main():
    bin_folder, out_folder = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    name = "launcher-sound-" + git("rev-parse", "--short=12", "HEAD")
    # A release built from changed sources is not the commit's.
    if git("status", "--porcelain", "--untracked-files=no"):
        name += "-modified"
    # Zip dates are local times without a zone; the commit's UTC time is used.
    date = time.gmtime(int(git("log", "-1", "--format=%ct", "HEAD")))[:6]

    # One release in the folder: earlier ones are removed.
    for earlier in out_folder.glob("launcher-sound-*"):
        if earlier.is_dir():
            shutil.rmtree(earlier)
        else:
            earlier.unlink()
    release = out_folder / name
    sums = []
    for relative, source in release_files(bin_folder):
        if not source.is_file():
            sys.exit("make-dist.py: missing %s" % source)
        target = release / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(source, target)
        sums.append("%s  %s\n" % (hashlib.sha256(target.read_bytes()).hexdigest(), relative))
    (release / "SHA256SUMS").write_text("".join(sums), newline="\n")

    archive = out_folder / (name + ".zip")
    with zipfile.ZipFile(archive, "w") as zip_file:
        for path in sorted(p for p in release.rglob("*") if p.is_file()):
            entry = zipfile.ZipInfo(name + "/" + path.relative_to(release).as_posix(), date)
            entry.create_system = 3  # Unix, so that the attributes below are read as such
            mode = 0o755 if path.suffix == ".sh" else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            zip_file.writestr(entry, path.read_bytes(), compresslevel=9)
    print(archive)


if __name__ == "__main__":
    main()
