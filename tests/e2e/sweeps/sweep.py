#!/usr/bin/env python3
"""Runs one script test of tests/e2e again under a rule decided for every command, and names each
command that breaks it: the script, its line and menu entry, the file and what was wrong.

    sweep.py MODE -DPROGRAM=... -DSCRIPT=... -DWORK=... [the other -D arguments of run_script.cmake]

MODE is one of
  padded     every typed answer and text, and every line of a file the script hands in (a table's item
             column), gets typed blanks at both ends: the same files, byte for byte, and the same output
             but for the pads;
  twice      the script run a second time over its own folders: nothing the first run wrote changes
             (but the files SECOND_RUN_CHANGES lets their command change), and the second run ends
             without "Erreur :";
  full-disk  the file layer's N-th write fails as on a full disk, N met at each command's first and last
             write, at those of each place it writes in and at a spread of the rest (sweep_points.py):
             the files stay at states a roomy run gave them, each command's change one set (wholly as
             before or as after it), no empty folder left, a message that says "disque plein" and claims
             nothing false of the files, and a rerun with room succeeds, its boxes true too;
  kill       the driver kills itself at its N-th write, N chosen so too, renames included, then the
             script runs again: every file whole and each command's change one set (or a decided set
             the next run completes), then no debris or empty folder left, nothing the killed run wrote
             changed, and every box of the run again true of the files.
Each mode is a module of its own (mode_padded.py, mode_twice.py, mode_full_disk.py, mode_kill.py): it
runs the script (sweep_run.py), then judges the files (judge_files.py; judge_states.py for a stopped
run) and the messages (judge_messages.py; judge_claims.py for what a box says of the files); what each
rule leaves unjudged is the tables of sweep_rules.py, each row naming its command, its reason and the
scripts that need it.
"""

import os
import sys

from mode_full_disk import full_disk_mode
from mode_kill import kill_mode
from mode_padded import padded_mode
from mode_twice import twice_mode
from sweep_report import Report
from sweep_run import parse_arguments

MODES = {"padded": padded_mode, "twice": twice_mode, "full-disk": full_disk_mode, "kill": kill_mode}


def main():
    mode, args = parse_arguments(sys.argv)
    script = os.path.relpath(args["SCRIPT"], os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    report = Report(mode, script)
    MODES[mode](args, report)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
