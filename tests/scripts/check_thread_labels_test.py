#!/usr/bin/env python3
"""The thread-label check (scripts/check_thread_labels.py) on test lists of ctest's json form: each row
a test that is guarded, or one that is not and must be named.

    check_thread_labels_test.py"""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_thread_labels.py"
WATCH = "/build/tests/support/libvd_thread_watch.so"

# (name, the test's properties, whether the check names it).
ROWS = [
    ("labelled", [{"name": "LABELS", "value": ["threads"]}], False),
    ("labelled among others", [{"name": "LABELS", "value": ["slow", "threads"]}], False),
    ("watched", [{"name": "ENVIRONMENT", "value": ["HOME=/h", f"LD_PRELOAD={WATCH}"]}], False),
    ("watched beside another preload", [{"name": "ENVIRONMENT", "value": [f"LD_PRELOAD=/lib/a.so:{WATCH}"]}], False),
    ("no property", [], True),
    ("another label", [{"name": "LABELS", "value": ["thread"]}], True),
    ("another preloaded library", [{"name": "ENVIRONMENT", "value": ["LD_PRELOAD=/lib/a.so"]}], True),
    ("the watch in another variable", [{"name": "ENVIRONMENT", "value": [f"WATCH={WATCH}"]}], True),
    ("a timeout only", [{"name": "TIMEOUT", "value": 300}], True),
]


class ThreadLabelCheck(unittest.TestCase):
    def test_rows(self):
        tests = [{"name": name, "properties": properties} for name, properties, _ in ROWS]
        with tempfile.TemporaryDirectory() as scratch:
            listing = pathlib.Path(scratch) / "tests.json"
            listing.write_text(json.dumps({"kind": "ctestInfo", "tests": tests}))
            done = subprocess.run([sys.executable, str(CHECK), "--json", str(listing), WATCH],
                                  capture_output=True, text=True)
        named = [line.split(":")[0] for line in done.stdout.splitlines() if "neither the label" in line]
        self.assertEqual(named, [name for name, _, unguarded in ROWS if unguarded])
        self.assertEqual(done.returncode, 1)
        self.assertIn(f"5 of {len(ROWS)} test(s) unguarded", done.stdout)

    def test_a_guarded_list_passes(self):
        tests = [{"name": name, "properties": properties} for name, properties, unguarded in ROWS if not unguarded]
        with tempfile.TemporaryDirectory() as scratch:
            listing = pathlib.Path(scratch) / "tests.json"
            listing.write_text(json.dumps({"tests": tests}))
            done = subprocess.run([sys.executable, str(CHECK), "--json", str(listing), WATCH],
                                  capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "threads: 4 test(s) labelled or watched"))


if __name__ == "__main__":
    unittest.main()
