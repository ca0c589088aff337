"""The kill sweep: the driver ends its own process (SIGKILL, no clean-up) as the file layer is about to make
its N-th write, N chosen among each command's own writes, renames included (sweep_points.py); then the same
script runs again in the same folders. Once killed, every file is whole, at a state a roomy run gave it,
and each command's change is one set, or a set decided whole that the next run completes. Once run again,
no temporary or staging debris and no empty folder is left, nothing the killed run wrote is changed (but
the files the rules let change), no "Erreur :" is new, and every box is true of the files."""

import os
import re

from judge_claims import judge_run_claims
from judge_files import judge_files_kept
from judge_messages import judge_second_run
from judge_states import (DEBRIS, INDEX_ASIDE, checksums, decided_roots, judge_command_set, judge_debris, judge_files_whole,
                          judge_new_folders, states_around)
from stopped_runs import first_of_its_state, new_empty_folders, remove_copy, roomy_run, stopped_copy
from sweep_points import command_points
from sweep_run import run, tree

# Points of each command besides its first and last write and those of each place it writes in.
SPREAD = 0


def kill_mode(args, report):
    roomy = roomy_run(args, report)
    if roomy is None:
        return
    work, commands, drives, total = roomy.work, roomy.commands, roomy.drives, roomy.total
    rerun = set()
    for n in command_points(roomy.rows, SPREAD, renames=True):
        here = stopped_copy(roomy, f"kill_{n}")
        st, out, err, rws, _ = run(args, here, options=["--kill-at", str(n)], logs=os.path.join(work, f"kill_{n}"))
        if not re.search(rf"^KILLED at write {n}$", err, re.M):
            # The run ended before its n-th write: the writes of this script vary between runs.
            if st != 0:
                report.fail(f"the run to be killed at write {n}", None, f"exit status {st}: {err.strip()[:300]}")
            remove_copy(here)
            continue
        killing = next((r for r in rws if r[0] == n), None)
        line = killing[3] if killing else None
        command = (commands(line) if line else "command unknown") + f" [write {n} of {total}" + \
            (f": {killing[1]} {killing[2]}, killed]" if killing else ", killed]")
        files, folders = tree(here)
        sums = checksums(files)
        judge_files_whole(report, command, files, sums, roomy.seen, roomy.removed, roomy.initial, roomy.roomy_files,
                          roomy.appended)
        before, after = states_around(roomy.cumulated, roomy.initial, line)
        decided = decided_roots(sums)
        judge_command_set(report, command, sums, before, after, roomy.appended, drives, decided)
        judge_new_folders(report, command, files, sums, before, after, decided)
        # The same script again, in the folders the kill left (once for each state the kills leave).
        if not first_of_its_state(rerun, here, sums, folders):
            continue
        # What the killed run left aside (temporaries, an index being built beside the old one) is for the
        # run again to settle, not a result it must keep.
        written = {p: d for p, d in files.items()
                   if roomy.initial_files.get(p) != d and not DEBRIS.search(p) and not INDEX_ASIDE.search(p)}
        start = set(files) | set(folders)
        st2, out2, err2, rows2, states2 = run(args, here, options=["--lenient", "--line-marks"],
                                              logs=os.path.join(work, f"again_{n}"))
        again, again_folders = tree(here)
        after_kill = f"the run again [write {n} of {total}]"
        judge_second_run(report, commands, drives, roomy.output, st2, out2, err2, rows2, f"{command}, the run again")
        judge_files_kept(report, commands, drives, roomy.initial_files, written, again, rows2)
        judge_run_claims(report, commands, out2, states2, start, after_kill)
        judge_debris(report, command, here, again, again_folders, rows2, drives)
        for d in new_empty_folders(roomy, again, again_folders):
            report.fail(command, d, "an empty folder left behind after the run again")
        remove_copy(here)
