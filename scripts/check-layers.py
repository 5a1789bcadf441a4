#!/usr/bin/env python3
"""Keeps both deliverables reading from the top down, by what the compiler read.

    check-layers.py SOURCE_DIR BUILD_DIR [--readme README]

The layers are the rows of SOURCE_DIR/layers.txt. For every source that
BUILD_DIR compiles (compile_commands.json) in a folder of a deliverable, the
dependency file that the compiler wrote beside its object lists every file it
read; each of those in a deliverable's folders must lie in the source's own
folder or in one that its row uses, directly or through the rows those use.
How an include is spelled (a relative path, angle brackets, a macro, an
.inl file between) does not matter: the compiler has resolved it. A source
or header in a folder that has no row is a breach too. With --readme, the
layout table of README lists the folders in the order of the table.

Prints each breach; exits 1 when there is one.
"""
import json
import os
import re
import shlex
import sys


def read_table(source_dir):
    """The rows in order: folder -> (library, uses)."""
    rows = {}
    with open(os.path.join(source_dir, "layers.txt"), encoding="utf-8") as table:
        for line in table:
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            folder, library, uses = fields[0], fields[1], fields[2:]
            if uses == ["-"]:
                uses = []
            for used in uses:
                if used not in rows:
                    sys.exit(f"layers.txt: {folder} uses {used}, which is not a row above it")
            rows[folder] = (library, uses)
    return rows


def reachable(rows):
    """For each folder, the folders whose files its files may read."""
    allowed = {}
    for folder, (_, uses) in rows.items():  # bottom up: the rows used are done
        allowed[folder] = {folder}.union(*(allowed[used] for used in uses))
    return allowed


def read_dependencies(path):
    """The files of the first rule of a make dependency file, its target left out."""
    with open(path, encoding="utf-8", errors="surrogateescape") as file:
        text = file.read().replace("\\\n", " ")
    rule = text.split("\n", 1)[0]
    _, _, files = rule.partition(": ")
    names = re.findall(r"(?:\\.|[^\s\\])+", files)
    return [re.sub(r"\\(.)", r"\1", name).replace("$$", "$") for name in names]


def object_of(command):
    """The object a compile command writes: its "output", or the argument of -o."""
    if "output" in command:
        return command["output"]
    arguments = command.get("arguments") or shlex.split(command["command"])
    return arguments[arguments.index("-o") + 1]


def folder_of(path, source_dir, roots):
    """The folder of path relative to SOURCE_DIR when it lies in a deliverable, else None."""
    relative = os.path.relpath(os.path.normpath(path), source_dir)
    if relative.split(os.sep, 1)[0] not in roots:
        return None, relative
    return os.path.dirname(relative), relative


def check_build(source_dir, build_dir, rows):
    roots = {folder.split("/", 1)[0] for folder in rows}
    order = list(rows)
    allowed = reachable(rows)
    breaches = []
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as file:
        commands = json.load(file)
    for command in commands:
        source = os.path.join(command["directory"], command["file"])
        folder, name = folder_of(source, source_dir, roots)
        if folder is None:
            continue
        if folder not in rows:
            breaches.append(f"{name}: its folder {folder} is no row of layers.txt")
            continue
        depfile = os.path.join(command["directory"], object_of(command) + ".d")
        if not os.path.exists(depfile):
            breaches.append(f"{name}: no dependency file {depfile}; build the tree first")
            continue
        for read in read_dependencies(depfile)[1:]:
            target, target_name = folder_of(read, source_dir, roots)
            if target is None or target in allowed[folder]:
                continue
            if target not in rows:
                where = f"{target}, no row of layers.txt"
            elif order.index(target) > order.index(folder):
                where = f"{target}, above {folder}"
            else:
                where = f"{target}, which {folder} does not use"
            breaches.append(f"{name}: reads {target_name} from {where}")
    return sorted(set(breaches))


def check_readme(readme, rows):
    """The layout table's folders that are rows, in the table's order."""
    with open(readme, encoding="utf-8") as file:
        listed = re.findall(r"^\| `([^`]+?)/?` \|", file.read(), re.MULTILINE)
    listed = [folder for folder in listed if folder in rows]
    if listed == list(rows):
        return []
    return [f"{readme}: the layout lists {', '.join(listed)}; layers.txt has {', '.join(rows)}"]


def main(argv):
    args = argv[1:]
    readme = None
    if "--readme" in args:
        at = args.index("--readme")
        readme = args[at + 1]
        del args[at : at + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    source_dir, build_dir = (os.path.realpath(arg) for arg in args)
    rows = read_table(source_dir)
    breaches = check_build(source_dir, build_dir, rows)
    if readme:
        breaches += check_readme(readme, rows)
    for breach in breaches:
        print(breach)
    if breaches:
        print(f"{len(breaches)} breach(es) of the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
