#!/usr/bin/env python3
"""Names every box of the scripts' expected outputs that names a file or folder as the program spells
it ("d:/CORPUS/...") rather than as the user finds it ("~/d/CORPUS/..."), so that a command whose box
misses `shown_path` (or a failure shown past the dispatcher's `failure_text`) fails the suite.

    box_paths.py E2E_FOLDER

Reads every expected output (*.out) under E2E_FOLDER; a box is a line the driver prints as "MESSAGE:"
(a message box) or "PROMPT:" (an input box). A drive path is a letter, ":" and "/" or "\\" standing
alone (not inside a word). The texts the windows spell with the program's own path are the table
ALLOWED: each row cuts its spelling out of a box before the check, and a row that no box needs any
more fails the check too, so the table only shrinks.
"""

import os
import re
import sys

BOX = re.compile(r"^(MESSAGE|PROMPT): ")
DRIVE_PATH = re.compile(r"(?<![A-Za-z0-9_])[A-Za-z]:[/\\]")

# (pattern cut out of a box, why the box spells the path as the program does)
ALLOWED = [
    (re.compile(r"^MESSAGE: [A-Za-z]:[/\\][^\r\n]*?  Terminé"),
     "Europresse's end box opens with the corpus folder as the program holds it, then \"  Terminé\" "
     "(two blanks): the window's own text; the files it names after that are shown as \"~/...\""),
    (re.compile(r"^MESSAGE: [A-Za-z]:[/\\]\S*----Il n'existe pas de dossier de composés ambigus"),
     "the compound review's missing-folder box is the folder's path as the program holds it followed "
     "by \"----Il n'existe pas ...\": the window's own text, naming nothing written"),
]


def box_lines(e2e):
    """(file, line number, text) of every box line of every expected output, in path order."""
    for folder, dirs, names in os.walk(e2e):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".out"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if BOX.match(line):
                        yield os.path.relpath(path, e2e), number, line.rstrip("\n")


def check(e2e):
    """The faults found: boxes naming a drive path outside ALLOWED, and rows of ALLOWED no box uses."""
    faults = []
    used = [False] * len(ALLOWED)
    for path, number, line in box_lines(e2e):
        rest = line
        for i, (pattern, _) in enumerate(ALLOWED):
            cut = pattern.sub("", rest)
            if cut != rest:
                used[i] = True
                rest = cut
        if DRIVE_PATH.search(rest):
            faults.append(f"{path}:{number}: a box names a path as the program spells it: {line}")
    for i, (pattern, _) in enumerate(ALLOWED):
        if not used[i]:
            faults.append(f"ALLOWED row no box needs any more (remove it): {pattern.pattern}")
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s): show the path with shown_path (\"~/...\"), or add a row to ALLOWED "
              "with the reason the window spells it so")
        return 1
    print("every box names its files as \"~/...\"")
    return 0


if __name__ == "__main__":
    sys.exit(main())
