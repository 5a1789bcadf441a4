#!/usr/bin/env python3
"""The layer check against a small tree of two layers, built here with the
host compiler: a header of the upper layer read by the lower one is caught
however the include reaches it, and the downhill tree passes.

    layer_check_test.py CHECK_SCRIPT
"""
import json
import os
import subprocess
import sys
import tempfile

TABLE = """\
# folder   library  uses
lib/low    low      -
lib/high   high     lib/low
"""

# Files every case has: the upper layer's header reads the lower one's.
BASE = {
    "lib/low/low.h": "int Low();\n",
    "lib/high/high.h": '#include "low/low.h"\nint High();\n',
    "lib/high/high.cpp": '#include "high/high.h"\nint High() { return Low(); }\n',
}

# name, the files the case adds or replaces, whether the check must fail.
CASES = [
    ("downhill", {"lib/low/low.cpp": '#include "low/low.h"\nint Low() { return 1; }\n'}, False),
    ("relative path", {"lib/low/low.cpp": '#include "../high/high.h"\n'}, True),
    ("angle brackets", {"lib/low/low.cpp": "#include <high/high.h>\n"}, True),
    ("macro", {"lib/low/low.cpp": '#define UPPER "high/high.h"\n#include UPPER\n'}, True),
    ("through an .inl file", {
        "lib/low/low.cpp": '#include "low/low.inl"\n',
        "lib/low/low.inl": '#include "high/high.h"\n',
    }, True),
    ("source in a subfolder", {"lib/low/inner/low.cpp": '#include "low/low.h"\n'}, True),
    ("header in a subfolder", {
        "lib/low/low.cpp": '#include "low/inner/extra.h"\n',
        "lib/low/inner/extra.h": "int Extra();\n",
    }, True),
    ("new folder", {"lib/other/other.cpp": '#include "high/high.h"\n'}, True),
]


def build(root, files):
    """Writes the tree, compiles its sources as CMake would (dependency file
    beside each object) and writes compile_commands.json."""
    for name, text in {**BASE, **files}.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)
    with open(os.path.join(root, "layers.txt"), "w") as file:
        file.write(TABLE)
    build_dir = os.path.join(root, "build")
    commands = []
    for name in sorted({**BASE, **files}):
        if not name.endswith(".cpp"):
            continue
        output = os.path.join("objects", name + ".o")
        os.makedirs(os.path.join(build_dir, os.path.dirname(output)), exist_ok=True)
        source = os.path.join(root, name)
        subprocess.run(["g++", "-E", "-I", os.path.join(root, "lib"), "-MD", "-MT", output,
                        "-MF", output + ".d", "-o", os.devnull, source],
                       cwd=build_dir, check=True)
        commands.append({"directory": build_dir, "file": source, "output": output})
    with open(os.path.join(build_dir, "compile_commands.json"), "w") as file:
        json.dump(commands, file)
    return build_dir


def main(check):
    failures = 0
    for name, files, must_fail in CASES:
        with tempfile.TemporaryDirectory() as root:
            build_dir = build(root, files)
            run = subprocess.run([sys.executable, check, root, build_dir],
                                 capture_output=True, text=True)
        failed = run.returncode != 0
        if failed != must_fail or (must_fail and "lib/" not in run.stdout):
            failures += 1
            print(f"{name}: the check {'failed' if failed else 'passed'}:\n{run.stdout}{run.stderr}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
