"""What a sweep found, one row a command and file, and the list of commands found and not yet mended."""

import os
import re


# Commands the sweeps have found breaking a rule and that are not mended yet, one row a sweep, script and
# command: known_findings.txt beside this file. A listed command's failures are printed as known and do not
# fail the sweep; a listed row that no longer fails does (the row must go), and so does any failure not
# listed, so the list can only shrink and no new command joins it unseen.
KNOWN_FINDINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_findings.txt")


def command_key(command):
    """A failing command as the list names it: its script line and action, without the full-disk point."""
    key = re.sub(r" \[write [^\]]*\]", "", command)
    return re.sub(r", the run again( with room)?$", "", key).strip()


def known_findings(mode, script):
    rows = set()
    if os.path.exists(KNOWN_FINDINGS):
        with open(KNOWN_FINDINGS, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                fields = [x.strip() for x in line.split(" | ", 2)]  # a command may hold " | " (a prompt echoed)
                if len(fields) == 3 and fields[0] == mode and fields[1] == script:
                    rows.add(fields[2])
    return rows


class Report:
    """The failures of one sweep of one script; those of one command that say the same of many files
    of one folder are shown as one line naming the first files and the count."""

    def __init__(self, mode, script):
        self.mode, self.script, self.rows = mode, script, []

    def fail(self, command, file, what):
        self.rows.append((command, file or "-", what))

    def finish(self):
        known = known_findings(self.mode, self.script)
        met = {command_key(command) for command, _, _ in self.rows}
        groups = {}
        for command, file, what in self.rows:
            short = what if len(what) < 60 else what.split(":")[0]
            groups.setdefault((command, file.rpartition("/")[0], short), []).append((file, what))
        failed = False
        for (command, folder, short), rows in groups.items():
            listed = command_key(command) in known
            failed = failed or not listed
            head = f"sweep {self.mode}: {self.script}: " + ("known, not yet mended: " if listed else "")
            if len(rows) <= 2:
                for file, what in rows:
                    print(f"{head}{command}: {file}: {what}")
            else:
                names = ", ".join(f.rpartition("/")[2] for f, _ in rows[:3])
                print(f"{head}{command}: {folder}/ ({names} and {len(rows) - 3} more): {short}")
        # VD_SWEEP_KEYS=1 prints the rows known_findings.txt would take for this run's failures.
        if os.environ.get("VD_SWEEP_KEYS"):
            for key in sorted(met):
                print(f"known row: {self.mode} | {self.script} | {key}")
        for key in sorted(known - met):
            failed = True
            print(f"sweep {self.mode}: {self.script}: {key}: listed in known_findings.txt but no longer fails: "
                  f"remove its row")
        return 1 if failed else 0
