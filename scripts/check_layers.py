#!/usr/bin/env python3
"""Fails when a file includes a layer above its own. The layers, from the bottom:

    platform < toolkit < members < subsystems of one window < shell < gui < app

A subsystem may include the subsystems of its own window (the windows meet only through files), and
only the members of its own window. facmap sees the platform alone; tests and benchmarks see all.
An include spelled relative to the including file ("../shell/form1.h") is judged by the file it names."""
import os
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")

WINDOW_OF = {
    "exploration/index": "form1", "exploration/views": "form1",
    "tagging/segmentation": "form2", "tagging/autotag": "form2", "tagging/review": "form2",
    "tagging/unknowns": "form2", "dictionaries": "form2", "corpus_tools": "form2",
    "statistics/collections": "form3", "statistics/analyses": "form3", "statistics/maps": "form3",
}
RANK = {"platform": 0, "toolkit": 1, "members": 2, "subsystem": 3, "shell": 4, "gui": 5, "app": 6}


def layer_of(path: str) -> str:
    """The layer of a path relative to src/ (or of a top-level folder)."""
    for sub in sorted(WINDOW_OF, key=len, reverse=True):
        if path.startswith(sub + "/"):
            return sub
    return path.split("/", 1)[0]


def rank(layer: str) -> int:
    return RANK["subsystem"] if layer in WINDOW_OF else RANK.get(layer, -1)


def allowed(source: str, target: str, header: str) -> bool:
    if source == target:
        return True
    if source == "facmap":
        return target == "platform"
    if target == "members":
        if rank(source) < RANK["members"]:
            return False
        window = WINDOW_OF.get(source)
        name = pathlib.PurePosixPath(header).name
        # A subsystem sees the shared base and its own window's members only.
        return window is None or not name.startswith("form") or name.startswith(window)
    if source in WINDOW_OF and target in WINDOW_OF:
        return WINDOW_OF[source] == WINDOW_OF[target]
    return rank(target) < rank(source)


def resolved(written: str, source: pathlib.Path, tree: pathlib.Path):
    """The header as a path from the tree's root, or None for a sibling of the including file.

    A relative spelling ("../shell/form1.h", "./x.h") is resolved from the including file's folder, so
    that it cannot step around the table; "a/b.h" is read from the root as the compiler's include path does."""
    if written.startswith("."):
        target = os.path.normpath(os.path.join(source.parent.as_posix(), written))
        try:
            header = pathlib.PurePosixPath(target).relative_to(tree.as_posix()).as_posix()
        except ValueError:
            return "outside/" + written  # above the tree: in no layer, refused below
        return header if "/" in header else (None if (tree / header).parent == source.parent else header)
    return written if "/" in written else None


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
bad = []
folders = {"src": None, "gui": "gui", "app": "app", "facmap": "facmap"}
for folder, fixed in folders.items():
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(root / folder).as_posix()
        source = fixed or layer_of(relative)
        if source not in RANK and source not in WINDOW_OF and source != "facmap":
            bad.append(f"{path.relative_to(root)}: folder {source} is in no layer")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in include.finditer(text):
            header = resolved(m.group(1), path, root / folder)
            if header is None:
                continue  # a sibling header of the same folder
            target = layer_of(header)
            if header.startswith("outside/"):
                line = text.count("\n", 0, m.start()) + 1
                bad.append(f"{path.relative_to(root)}:{line}: {m.group(1)} lies outside {folder}/")
                continue
            if target not in RANK and target not in WINDOW_OF:
                continue  # a header of another tree (gui's own, facmap's own)
            if not allowed(source, target, header):
                line = text.count("\n", 0, m.start()) + 1
                bad.append(f"{path.relative_to(root)}:{line}: {source} may not include {header}")
for b in bad:
    print(b)
print(f"{len(bad)} include(s) against the layers" if bad else "layers: ok")
sys.exit(1 if bad else 0)
