"""The full-disk sweep: the file layer's N-th write fails as on a full disk, N chosen among each command's own
writes (sweep_points.py); the files stay at states a roomy run gave them, each command's change one set
(wholly as before or wholly as after it), the boxes true of the files, and the same script run again with
room succeeds, its boxes true too."""

import os

from judge_claims import judge_run_claims, judge_stopped_messages, messages_by_line
from judge_files import judge_files_kept
from judge_messages import judge_second_run
from judge_states import TEMPORARY, checksums, judge_command_set, judge_files_whole, judge_new_folders, states_around
from stopped_runs import first_of_its_state, new_empty_folders, remove_copy, roomy_run, stopped_copy
from sweep_points import command_points
from sweep_run import run, tree

# Points of each command besides its first and last write and those of each place it writes in.
SPREAD = 1


def full_disk_mode(args, report):
    roomy = roomy_run(args, report)
    if roomy is None:
        return
    work, commands, drives, total = roomy.work, roomy.commands, roomy.drives, roomy.total
    rerun = set()
    for n in command_points(roomy.rows, SPREAD, renames=False):
        here = stopped_copy(roomy, f"full_{n}")
        st, out, err, rws, _ = run(args, here, options=["--full-disk-at", str(n), "--line-marks"],
                                   logs=os.path.join(work, f"full_{n}"))
        failing = next((r for r in rws if r[0] >= n and r[1] != "rename"), None)
        line = failing[3] if failing else None
        command = (commands(line) if line else "command unknown") + f" [write {n} of {total}" + \
            (f": {failing[1]} {failing[2]}]" if failing else "]")
        if st != 0:
            report.fail(command, None, f"exit status {st}: {err.strip()[:300]}")
            remove_copy(here)
            continue
        if f"FULL DISK at write {n}" not in out:
            # The run ended before its n-th write: the writes of this script vary between runs.
            remove_copy(here)
            continue
        messages = messages_by_line(out).get(line, [])
        full_messages = [m for m in messages if "disque plein" in m]
        if not full_messages:
            report.fail(command, failing[2] if failing else None, "no message says the disk is full (\"disque plein\")")
        files, folders = tree(here)
        sums = checksums(files)
        for p in sorted(sums):
            if TEMPORARY.search(p):
                report.fail(command, p, "a temporary file left behind")
        judge_files_whole(report, command, files, sums, roomy.seen, roomy.removed, roomy.initial, roomy.roomy_files,
                          roomy.appended)
        before, after = states_around(roomy.cumulated, roomy.initial, line)
        judge_command_set(report, command, sums, before, after, roomy.appended, drives)
        judge_new_folders(report, command, files, sums, before, after)
        for d in new_empty_folders(roomy, files, folders):
            report.fail(command, d, "an empty folder left behind")
        judge_stopped_messages(report, command, full_messages, sums, before, after, here)
        # The same script again with room, in the same folders (once for each state the stops leave).
        if not first_of_its_state(rerun, here, sums, folders):
            continue
        written = {p: d for p, d in files.items() if roomy.initial_files.get(p) != d}
        start = set(files) | set(folders)
        st2, out2, err2, rows2, states2 = run(args, here, options=["--lenient", "--line-marks"],
                                              logs=os.path.join(work, f"again_{n}"))
        again, _ = tree(here)
        judge_second_run(report, commands, drives, roomy.output, st2, out2, err2, rows2, f"{command}, the run again with room")
        judge_files_kept(report, commands, drives, roomy.initial_files, written, again, rows2)
        judge_run_claims(report, commands, out2, states2, start, f"the run again with room [write {n} of {total}]")
        remove_copy(here)
