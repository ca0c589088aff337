#!/usr/bin/env python3
"""Runs bench/run on a tiny corpus, found as the small corpus of a data folder given by --data, and checks
that every command printed its row with numbers.

    check_run.py REPO BUILD_DIR CORPUS RESOURCES SCRATCH
"""

import re
import shutil
import subprocess
import sys
from pathlib import Path

COMMANDS = ("Segmentation", "Indexer", "Passe automatique", "Composés", "Réindexer", "Indexer (tagged)")
NUMBER = r"\d+(?:\.\d+)?"
SHARE = r"\d+\.\d{2}%"
# command, tokens, seconds, cpu s, tokens/s, MB/s, peak MB, ambiguous, unknown
ROW = re.compile(rf"^(?P<command>.+?)\s+(?P<tokens>\d+)\s+(?P<seconds>{NUMBER})\s+(?P<cpu>{NUMBER})\s+"
                 rf"(?P<rate>{NUMBER})\s+(?P<mb>{NUMBER})\s+(?P<peak>{NUMBER})\s+"
                 rf"(?P<ambiguous>{SHARE}|-)\s+(?P<unknown>{SHARE}|-)$")


def fail(message, output):
    print(f"FAILED: {message}\n--- output of bench/run\n{output}")
    sys.exit(1)


def corpus_folder_line(output):
    """The corpus folder of the first line, "Corpus: FOLDER (n texts, ...)"."""
    first = output.splitlines()[0] if output else ""
    return first[len("Corpus: "):].rsplit(" (", 1)[0] if first.startswith("Corpus: ") else None


def main(repo, build, corpus, resources, scratch):
    scratch = Path(scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    data = scratch.parent / (scratch.name + " data")
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
    (data / "eltec-fra-small").symlink_to(Path(corpus).resolve(), target_is_directory=True)
    run = subprocess.run([sys.executable, str(Path(repo) / "bench" / "run"), "--data", str(data), "--resources",
                          resources, "--build", build, "--scratch", str(scratch), "--no-reference"],
                         capture_output=True, text=True, encoding="utf-8")
    output = run.stdout + run.stderr
    shutil.rmtree(data, ignore_errors=True)
    if run.returncode != 0:
        fail(f"exit status {run.returncode}", output)

    rows = {}
    for line in run.stdout.splitlines():
        match = ROW.match(line)
        if match:
            rows[match.group("command")] = match
    for command in COMMANDS:
        if command not in rows:
            fail(f"no row with numbers for {command}", output)
        row = rows[command]
        for field in ("tokens", "seconds", "rate", "peak"):
            if float(row.group(field)) <= 0:
                fail(f"{command}: {field} is not positive", output)
    if any(name.startswith("Apertium") for name in rows):
        fail("reference rows printed although it was skipped", output)

    # What the commands do to the tokens: the automatic pass neither adds nor removes any; compound marking
    # joins the fixture's dictionary compounds into compound tags, which are not counted; reindexing reads.
    tokens = {c: int(rows[c].group("tokens")) for c in COMMANDS}
    if tokens["Passe automatique"] != tokens["Segmentation"]:
        fail("the automatic pass changed the number of tokens", output)
    if not tokens["Composés"] < tokens["Passe automatique"]:
        fail("no compound was marked", output)
    if tokens["Réindexer"] != tokens["Composés"]:
        fail("reindexing changed the number of tokens", output)
    if corpus_folder_line(run.stdout) != str(data / "eltec-fra-small"):
        fail("the corpus was not taken from the data folder", output)

    # Only the automatic pass has shares; the fixture holds both ambiguous and unknown words.
    for command in COMMANDS:
        has_shares = rows[command].group("ambiguous") != "-"
        if has_shares != (command == "Passe automatique"):
            fail(f"{command}: shares {'printed' if has_shares else 'missing'}", output)
    for field in ("ambiguous", "unknown"):
        share = float(rows["Passe automatique"].group(field).rstrip("%"))
        if not 0 < share < 100:
            fail(f"share of {field} words out of range: {share}", output)
    if scratch.exists():
        fail("the scratch folder was left behind", output)
    print("bench/run: every row printed with numbers")


if __name__ == "__main__":
    main(*sys.argv[1:])
