#!/usr/bin/env python3
"""The house rules (scripts/check_house_rules.py) on the fixture tests/fixtures/house_rules_bad, whose files
mark each line that breaks a rule with a comment "breaks: <what the check says first>": the check must name
every marked line, for the rule marked, and no other line.

    check_house_rules_test.py"""
import pathlib
import re
import subprocess
import sys
import unittest

TOP = pathlib.Path(__file__).resolve().parents[2]
CHECK = TOP / "scripts" / "check_house_rules.py"
FIXTURE = TOP / "tests" / "fixtures" / "house_rules_bad"


def marked():
    """(file, line, rule) of every line of the fixture marked as breaking a rule."""
    rows = set()
    for path in sorted(FIXTURE.rglob("*")):
        if path.is_file():
            for n, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
                if m := re.search(r"// breaks: (.+)$", line):
                    rows.add((path.relative_to(FIXTURE).as_posix(), n, m.group(1).strip()))
    return rows


class HouseRules(unittest.TestCase):
    def test_every_marked_line_and_no_other(self):
        done = subprocess.run([sys.executable, str(CHECK), str(FIXTURE)], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stderr)
        expected = marked()
        found = set()
        for line in done.stdout.splitlines()[:-1]:
            where, number, message = line.split(":", 2)
            rule = next((r for (w, n, r) in expected if (w, n) == (where, int(number)) and
                         message.strip().startswith(r)), message.strip())
            found.add((where, int(number), rule))
        self.assertEqual(sorted(found - expected), [], "named, not marked")
        self.assertEqual(sorted(expected - found), [], "marked, not named")
        self.assertEqual(done.stdout.splitlines()[-1], f"{len(expected)} house rule(s) broken")
        # Each rule has rows of its own: the hand cuts eight with a TAB literal in sight and six without
        # (a name given the code 9, a string of separators, names from headers, comparisons with 9).
        rules = [r for (_, _, r) in expected]
        self.assertEqual(rules.count("TAB cut by hand"), 14)
        for rule in ("resource folder", "transparent hash", '"sans tabulation" failure', "formats message",
                     "French function name", "French type name", "French enumerator name", "French lambda name",
                     "fuzz target", "case by codes", "case rule allowance unused"):
            self.assertIn(rule, rules)
        # The one reader of outside text: each rule of outside_text_rules.py found in its planted places.
        self.assertEqual(rules.count("charset decided by hand"), 3)
        self.assertEqual(rules.count("chosen file read byte for byte"), 2)
        self.assertEqual(rules.count("per-text index read without lexindex_line"), 1)


if __name__ == "__main__":
    unittest.main()
