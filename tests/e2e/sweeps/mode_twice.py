"""The twice sweep: the script run a second time over its own folders leaves what the first run wrote as it
was (but the files the rows of SECOND_RUN_CHANGES let their command change) and ends without "Erreur :"."""

import os
import shutil

from judge_files import judge_files_kept, judge_rows_needed
from judge_messages import judge_boxes_name_writes, judge_second_run
from sweep_rules import SECOND_RUN_CHANGES, Uses
from sweep_run import Commands, drive_folders, prepare, run, script_lines, tree


def twice_mode(args, report):
    work = args["WORK"]
    lines = script_lines(args["SCRIPT"])
    drives = drive_folders(lines)
    commands = Commands(lines)
    shutil.rmtree(work, ignore_errors=True)
    run_work = os.path.join(work, "run")
    prepare(args, run_work)
    before, _ = tree(run_work)
    status, output, errors, rows, _ = run(args, run_work, logs=os.path.join(work, "first"))
    if status != 0:
        report.fail("the first run", None, f"exit status {status}: {errors.strip()[:300]}")
        return
    after_first, _ = tree(run_work)
    status2, output2, errors2, rows2, states2 = run(args, run_work, options=["--lenient"],
                                                    logs=os.path.join(work, "second"))
    after_second, _ = tree(run_work)
    judge_second_run(report, commands, drives, output, status2, output2, errors2, rows2, "the second run")
    uses = Uses(SECOND_RUN_CHANGES, report.script)
    judge_files_kept(report, commands, drives, before, after_first, after_second, rows2, states2, uses)
    judge_rows_needed(report, uses, "second run")
    judge_boxes_name_writes(report, commands, drives, [("the first run", os.path.join(work, "first"), rows, after_first),
                                                       ("the second run", os.path.join(work, "second"), rows2, after_second)])
