#!/usr/bin/env python3
"""Random damages of an index's per-position record, each answered by query_digest.

    bench/record_damage.py BUILD_DIR CORPUS_FOLDER [--trials N] [--seed S] [--scratch DIR]

CORPUS_FOLDER holds REPERTOIRE_VRDN_INDEX (an index "Indexer" made, such as the one `bench/run --keep`
leaves). Its index is copied to a scratch folder; then, for each file of the record (the tag lines, their
layout, the numbers, the places), for the manifest and for the index's mark, N damages are made one at a
time, the other kinds
in turn: a byte changed, two ranges of the same length swapped, a line edited (for the tag lines a line of
text; for the binary files an entry: four bytes of the numbers or the places, 24 of the layout). After
each damage `query_digest` (BUILD_DIR/bench/query_digest) answers its thirty queries from the copy, and
the damaged file is put back as it was.

A damage is "named" when some query (or the opening) refuses with the damaged-index message and every
other query prints what the undamaged record prints; "same" when every query prints that; for the
manifest and the mark, "another version" when the opening refuses the index as one of another version
(its message names "Indexer" too). Anything else is "SILENT": an answer changed with no message. The script prints one
line a damage and the tallies; its exit status is 1 when a damage was silent. It is not run by the tests.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

RECORD_FILES = {
    "unit_record_tags.txt": None,  # lines of text
    "unit_record_layout.bin": 24,  # entries of 24 bytes
    "unit_record.bin": 4,
    "unit_record_places.bin": 4,
}
MANIFEST = "unit_record_manifest.txt"
MARK = "index_mark.txt"
DAMAGED = "index endommagé : relancez « Indexer »".encode("cp1252")
OTHER_VERSION = "Cet index a été fait par une version".encode("cp1252")
INDEX = "REPERTOIRE_VRDN_INDEX"


def digest(program, corpus):
    """query_digest's output cut into its blocks: the opening, then one block a query."""
    run = subprocess.run([str(program), str(corpus)], capture_output=True,
                         env={**os.environ, "QUERY_THREADS": "2"})
    lines = {"opening": []}
    name = "opening"
    for line in run.stdout.split(b"\n"):
        if line.startswith(b"=== "):
            name = line
            lines[name] = []
        else:
            lines[name].append(line)
    if run.returncode != 0:
        lines["opening"] += [run.stderr, f"exit {run.returncode}".encode()]
    return {name: b"\n".join(block) for name, block in lines.items()}


def damage(data, name, kind, rng):
    """`data` damaged once by `kind`, and what was done; None when this kind cannot change this file."""
    data = bytearray(data)
    if not data:
        return None
    if kind == "byte":
        at = rng.randrange(len(data))
        old = data[at]
        data[at] = (old + rng.randrange(1, 256)) % 256
        return bytes(data), f"byte {at}: {old:#04x} -> {data[at]:#04x}"
    if kind == "swap":
        for _ in range(100):
            size = rng.randint(1, min(64, len(data) // 2))
            a = rng.randrange(len(data) - 2 * size + 1)
            b = rng.randrange(a + size, len(data) - size + 1)
            if data[a:a + size] != data[b:b + size]:
                data[a:a + size], data[b:b + size] = data[b:b + size], data[a:a + size]
                return bytes(data), f"swap {size} bytes at {a} and {b}"
        return None
    # A line edited.
    unit = RECORD_FILES.get(name)
    if unit is None:
        lines = bytes(data).split(b"\r\n")
        candidates = [i for i, line in enumerate(lines) if line]
        if not candidates:
            return None
        i = rng.choice(candidates)
        line = bytearray(lines[i])
        edit = rng.choice(["letter", "digit", "other line", "cut"])
        if edit == "other line" and len(candidates) > 1:
            # Another line's text in its place, its own count kept (a tag renamed).
            j = rng.choice([c for c in candidates if c != i])
            mine, other = bytes(line), lines[j]
            tab_mine, tab_other = mine.rfind(b"\t"), other.rfind(b"\t")
            new = (other[:tab_other] + mine[tab_mine:]) if tab_mine >= 0 and tab_other >= 0 else other
            what = f"line {i} given line {j}'s text"
        elif edit == "digit" and any(48 <= c <= 57 for c in line):
            at = rng.choice([k for k, c in enumerate(line) if 48 <= c <= 57])
            line[at] = 48 + (line[at] - 48 + rng.randint(1, 9)) % 10
            new, what = bytes(line), f"line {i}: a digit changed at {at}"
        elif edit == "cut" and len(line) > 1:
            at = rng.randrange(len(line))
            new, what = bytes(line[:at] + line[at + 1:]), f"line {i}: byte {at} cut"
        else:
            at = rng.randrange(len(line))
            line[at] = rng.choice(b"abcdefghijklmnopqrstuvwxyz_ \x00")
            new, what = bytes(line), f"line {i}: byte {at} set to {line[at]:#04x}"
        if new == lines[i]:
            return None
        lines[i] = new
        return b"\r\n".join(lines), what
    count = len(data) // unit
    if count < 2:
        return None
    i, j = rng.sample(range(count), 2)
    if data[i * unit:(i + 1) * unit] == data[j * unit:(j + 1) * unit]:
        return None
    data[i * unit:(i + 1) * unit] = data[j * unit:(j + 1) * unit]
    return bytes(data), f"entry {i} given entry {j}'s bytes"


def judge(blocks, intact):
    if DAMAGED in blocks["opening"]:
        return "named"
    if OTHER_VERSION in blocks["opening"]:
        return "another version"
    if blocks.keys() != intact.keys() or blocks["opening"] != intact["opening"]:
        return "SILENT"
    named = any(DAMAGED in text for text in blocks.values())
    differs = [name for name, text in blocks.items() if DAMAGED not in text and text != intact.get(name)]
    if not differs:
        return "named" if named else "same"
    return "SILENT"


def main(argv):
    parser = argparse.ArgumentParser(prog="bench/record_damage.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("corpus", type=Path)
    parser.add_argument("--trials", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scratch", type=Path)
    args = parser.parse_args(argv)
    program = args.build / "bench" / "query_digest"
    scratch = args.scratch or Path(tempfile.mkdtemp(prefix="record-damage-"))
    corpus = scratch / "corpus"
    if corpus.exists():
        shutil.rmtree(corpus)
    corpus.mkdir(parents=True)
    shutil.copytree(args.corpus / INDEX, corpus / INDEX)
    index = corpus / INDEX
    intact = digest(program, corpus)
    if intact["opening"] or any(DAMAGED in text for text in intact.values()):
        sys.exit("the undamaged index does not answer: " + intact["opening"].decode("cp1252", "replace"))
    rng = random.Random(args.seed)
    tallies = {}
    silent = 0
    for name in [*RECORD_FILES, MANIFEST, MARK]:
        path = index / name
        if not path.exists():
            print(f"{name}: not in the index, left out")
            continue
        original = path.read_bytes()
        kinds = ["byte", "swap", "line"]
        done = 0
        attempts = 0
        while done < args.trials and attempts < 10 * args.trials:
            attempts += 1
            kind = kinds[done % len(kinds)]
            made = damage(original, name, kind, rng)
            if made is None:
                continue
            damaged, what = made
            path.write_bytes(damaged)
            try:
                outcome = judge(digest(program, corpus), intact)
            finally:
                path.write_bytes(original)
            done += 1
            tallies.setdefault(name, {}).setdefault(outcome, 0)
            tallies[name][outcome] += 1
            silent += outcome == "SILENT"
            print(f"{name}\t{kind}\t{what}\t{outcome}", flush=True)
    print()
    for name, counts in tallies.items():
        print(name + ": " + ", ".join(f"{counts[k]} {k}" for k in sorted(counts)))
    if not args.scratch:
        shutil.rmtree(scratch)
    return 1 if silent else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
