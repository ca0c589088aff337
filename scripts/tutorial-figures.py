#!/usr/bin/env python3
"""Walks the README's tutorial on a copy of demo/ through the headless driver, with a real resource folder,
and prints the figures that the README quotes, so that they can be brought up to date in one command.

    scripts/tutorial-figures.py [--resources DIR] [--facmap FILE] [--build DIR] [--scratch DIR] [--keep]

The road is the one of the end-to-end test script_demo_road (tests/e2e/demo_road): demo_road_index.vds
(segmentation, automatic pass, "Réindexer", "Indexer"), then demo_road.vds (opening, the queries, the two
lexicons, the macro-distribution of the 30 most frequent forms, the correspondence analysis, the projection
and the map), each in a process of its own. As the tutorial says, the 30 forms are the first lines of the
lexicon of forms, made first. DIR defaults to ~/KELMORAN/kelmo_res (what `make run` builds), FILE to
~/KELMORAN/facmap/facmap.exe, else BUILD/facmap/facmap.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
ROAD = REPO / "tests" / "e2e" / "demo_road"


# The lexicon of forms alone, for the items of the macro-distribution.
LEXICON = """drive c c
drive d d
start
key Form1 F1
answer O
file d:/DEMO/REPERTOIRE.txt
menu Form3 "&Relevés" "Lexique"
click Form3 CO1_O1_L1
expect message "Lexique établi en"
"""


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="scripts/tutorial-figures.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("--resources", type=Path, default=Path.home() / "KELMORAN" / "kelmo_res",
                        help="resource folder kelmo_res (default ~/KELMORAN/kelmo_res)")
    parser.add_argument("--facmap", type=Path, help="facmap executable (default the installed one, else BUILD's)")
    parser.add_argument("--build", type=Path, default=REPO / "build", help="build folder (default build/)")
    parser.add_argument("--scratch", type=Path, help="scratch folder (must not exist; default a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args(argv)
    installed = Path.home() / "KELMORAN" / "facmap" / "facmap.exe"
    args.facmap = args.facmap or (installed if installed.is_file() else args.build / "facmap" / "facmap")
    return args


def run(program, script, work, ends_with=None):
    """Runs one script from the work folder, whose drives its relative folders name; returns its output.
    Stops on a script that did not run to its end (`ends_with`: the message it must show)."""
    copy = Path(work) / Path(script).name
    if Path(script).resolve() != copy.resolve():
        shutil.copy(script, copy)
    done = subprocess.run([str(program), str(copy)], cwd=work, capture_output=True, text=True, encoding="utf-8")
    if done.returncode != 0 or (ends_with and f"MESSAGE: {ends_with}" not in done.stdout):
        sys.exit(f"{copy.name} did not run to its end (status {done.returncode}):\n{done.stdout}\n{done.stderr}")
    return done.stdout


def lines_of(path):
    with open(path, encoding="cp1252", newline="") as f:
        return [line for line in f.read().split("\r\n") if line]


def single(corpus, pattern):
    found = glob.glob(str(corpus / pattern))
    if len(found) != 1:
        sys.exit(f"one file {pattern} expected, found {found}")
    return Path(found[0])


def figures(output, corpus):
    """The tutorial's figures, from the driver's output and the files written."""
    counts = re.findall(r"(\d+) occurrence\(s\), ainsi r", output)
    # The lines drawn in each print of the result box BO1_P4, elapsed time left out.
    boxes = []
    for block in output.split("name=")[1:]:
        if block.startswith("BO1_P4\n"):
            texts = re.findall(r'^draw\.\d+=text .*?"(.*)"$', block, re.MULTILINE)
            boxes.append(" ".join(t for t in texts if "secondes" not in t))
    eigen = lines_of(single(corpus, "AFC_MACRO/*/MACRO_BRUT/eigen.txt"))
    projection = lines_of(single(corpus, "AFC_MACRO/*/MACRO_BRUT/coli_PROJ12.txt"))
    return {
        "query yeux (occurrences)": counts[0] if counts else "?",
        "query œil_SM (occurrences)": counts[1] if len(counts) > 1 else "?",
        "lexicon of lemmas (box)": boxes[0] if boxes else "?",
        "lexicon of forms (box)": boxes[1] if len(boxes) > 1 else "?",
        "first factor (% of inertia)": eigen[1].split("\t")[2] if len(eigen) > 1 else "?",
        "map items": str(len([line for line in projection[1:] if not line.startswith(("**", "###"))])),
    }


def main(argv):
    args = parse_arguments(argv)
    program = args.build.resolve() / "app" / "virdalon_script" / "virdalon-script"
    for path, what in ((program, "virdalon-script (build it first)"), (args.resources, "resource folder"),
                       (args.facmap, "facmap")):
        if not path.exists():
            sys.exit(f"no {what}: {path}")
    scratch = args.scratch.resolve() if args.scratch else Path(tempfile.mkdtemp(prefix="virdalon-tutorial-"))
    scratch.mkdir(parents=True, exist_ok=not args.scratch)
    try:
        kelmoran = scratch / "c" / "KELMORAN"
        (kelmoran / "facmap").mkdir(parents=True)
        (kelmoran / "kelmo_res").symlink_to(args.resources.resolve(), target_is_directory=True)
        (kelmoran / "facmap" / "facmap.exe").symlink_to(args.facmap.resolve())
        corpus = scratch / "d" / "DEMO"
        shutil.copytree(REPO / "demo", corpus)
        print(f"Resources: {args.resources.resolve()}\nScratch: {scratch}", flush=True)

        run(program, ROAD / "demo_road_index.vds", scratch, "Indexation terminée en ")
        # The 30 most frequent forms, as the tutorial takes them: `head -30` of the lexicon of forms.
        lexicon_script = scratch / "lexique.vds"
        lexicon_script.write_text(LEXICON, encoding="utf-8")
        run(program, lexicon_script, scratch, "Lexique établi en")
        lexicon = single(corpus, "LEXIQUES/FORMES_MIN_*.txt").read_bytes().split(b"\r\n")
        (corpus / "items_30.txt").write_bytes(b"".join(line + b"\r\n" for line in lexicon[:30]))
        shutil.rmtree(corpus / "LEXIQUES")
        output = run(program, ROAD / "demo_road.vds", scratch, "Terminé en ")
        for name, value in figures(output, corpus).items():
            print(f"{name}: {value}")
    finally:
        if args.keep:
            print(f"Scratch kept: {scratch}")
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
