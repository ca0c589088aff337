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
  full-disk  the file layer's N-th write fails as on a full disk, for every N up to the writes the
             script makes (an even spread where it makes more): the files stay at states a roomy run
             gave them, result folders and sets whole or absent, no empty folder left, a message that
             says "disque plein" and claims nothing false, and a rerun with room succeeds.
Each mode is a module of its own (mode_padded.py, mode_twice.py, mode_full_disk.py): it runs the script
(sweep_run.py), then judges the files (judge_files.py) and the messages (judge_messages.py); what each
rule leaves unjudged is the tables of sweep_rules.py, each row naming its command, its reason and the
scripts that need it.
"""

import os
import sys

from mode_full_disk import full_disk_mode
from mode_padded import padded_mode
from mode_twice import twice_mode
from sweep_report import Report
from sweep_run import parse_arguments

MODES = {"padded": padded_mode, "twice": twice_mode, "full-disk": full_disk_mode}


def main():
    mode, args = parse_arguments(sys.argv)
    script = os.path.relpath(args["SCRIPT"], os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    report = Report(mode, script)
    MODES[mode](args, report)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
