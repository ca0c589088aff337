#!/usr/bin/env python3
"""Fails when a kept spelling of a drive path in a box is met by no script run.

The driver lets a few boxes open with the program's own path (app/virdalon_script/drive_path_boxes.cpp,
each row with its reason). Every plain script run appends to its log, one a line, `met` or `unmet`, a
TAB and the row's marker, for every row of that table. A row that no run meets serves no box any more
and must go, so that the table never outlives what it allows.

    check_kept_spellings.py LOG_LIST    LOG_LIST: a file naming every script run's log, one a line
    check_kept_spellings.py --self-test the check's own cases, over logs it writes
"""

import sys
import tempfile
from pathlib import Path


def unmet_rows(log_paths):
    """(rows that no log meets, logs that are missing): the rows in the order the driver gives them."""
    missing = []
    rows = {}
    for path in log_paths:
        if not path.is_file():
            missing.append(path)
            continue
        for line in path.read_text(encoding="utf-8").splitlines():
            state, _, marker = line.partition("\t")
            if state not in ("met", "unmet") or not marker:
                raise SystemExit(f"{path}: unreadable line {line!r}")
            rows[marker] = rows.get(marker, False) or state == "met"
    return [marker for marker, met in rows.items() if not met], missing


def judge(log_paths):
    """The failures to print: empty when every row is met by some run and every run left its log."""
    unmet, missing = unmet_rows(log_paths)
    failures = [f"{path}: no log: its script test has not run (run the script tests first)" for path in missing]
    failures += [f"kept spelling met by no script run: \"{marker}\" (drive_path_boxes.cpp: remove the row)"
                 for marker in unmet]
    if not log_paths:
        failures.append("no script run is listed")
    return failures


def self_test():
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        one, two = folder / "one.kept", folder / "two.kept"
        one.write_text("met\td:/A  Terminé\nunmet\t----Planted\n", encoding="utf-8")
        two.write_text("unmet\td:/A  Terminé\nunmet\t----Planted\n", encoding="utf-8")
        cases = [
            ("one row met by one run of two, the other by none", [one, two], ["----Planted"]),
            ("a run that left no log", [one, folder / "absent.kept"], ["absent.kept", "----Planted"]),
            ("no run at all", [], ["no script run"]),
        ]
        for name, logs, expected in cases:
            failures = judge(logs)
            text = "\n".join(failures)
            if not all(word in text for word in expected) or "A  Termin" in text:
                print(f"self-test \"{name}\": got {failures!r}")
                return 1
        two.write_text("unmet\td:/A  Terminé\nmet\t----Planted\n", encoding="utf-8")
        if judge([one, two]):
            print(f"self-test \"every row met\": got {judge([one, two])!r}")
            return 1
    print("kept spellings check: every case judged as expected")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    listed = [Path(line) for line in Path(argv[1]).read_text(encoding="utf-8").splitlines() if line.strip()]
    failures = judge(listed)
    for failure in failures:
        print(failure)
    if not failures:
        print(f"every kept spelling is met by some of {len(listed)} script runs")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
