"""What the full-disk and kill sweeps share: the roomy run that every stopped run is judged against, the
copy each stopped run starts from, and the one run again per state the stops leave."""

import os
import shutil
from types import SimpleNamespace

from judge_states import appended_paths, checksums, roomy_states, state_key
from sweep_run import Commands, drive_folders, empty_folders, prepare, run, script_lines, tree


def roomy_run(args, report):
    """Prepares the script's folders (WORK/base) and runs it once with room (WORK/roomy). Returns what the
    stopped runs are judged against, or None when the roomy run fails (said in `report`)."""
    work = args["WORK"]
    lines = script_lines(args["SCRIPT"])
    drives = drive_folders(lines)
    shutil.rmtree(work, ignore_errors=True)
    base = os.path.join(work, "base")
    prepare(args, base)
    initial_files, initial_folders = tree(base)
    initial = checksums(initial_files)
    roomy = os.path.join(work, "roomy")
    shutil.copytree(base, roomy, symlinks=True)
    if os.path.isdir(base + ".home"):
        shutil.copytree(base + ".home", roomy + ".home", symlinks=True, dirs_exist_ok=True)
    status, output, errors, rows, states = run(args, roomy, logs=os.path.join(work, "roomy"))
    if status != 0:
        report.fail("the roomy run", None, f"exit status {status}: {errors.strip()[:300]}")
        return None
    roomy_files, roomy_folders = tree(roomy)
    cumulated, seen, removed = roomy_states(states, initial)
    return SimpleNamespace(work=work, drives=drives, commands=Commands(lines), base=base,
                           initial_files=initial_files, initial_folders=initial_folders, initial=initial,
                           output=output, rows=rows, total=len(rows), roomy_files=roomy_files,
                           roomy_empty=empty_folders(roomy_files, roomy_folders), cumulated=cumulated,
                           seen=seen, removed=removed, appended=appended_paths(rows, drives, roomy_files))


def stopped_copy(roomy, name):
    """A fresh copy of the script's folders, WORK/<name>, for one stopped run."""
    here = os.path.join(roomy.work, name)
    shutil.copytree(roomy.base, here, symlinks=True)
    return here


def remove_copy(here):
    shutil.rmtree(here, ignore_errors=True)
    shutil.rmtree(here + ".home", ignore_errors=True)


def first_of_its_state(done, here, sums, folders):
    """Whether the state a stopped run left in `here` is met for the first time: the run again is then
    made in it. Otherwise the copy goes, its run again already made and judged from the same state."""
    key = state_key(sums, folders)
    if key in done:
        remove_copy(here)
        return False
    done.add(key)
    return True


def new_empty_folders(roomy, files, folders):
    """The empty folders of a stopped run's tree that neither the script's folders nor the roomy run had
    (hidden ones, a set's own, aside)."""
    return [d for d in sorted(empty_folders(files, folders))
            if d not in roomy.initial_folders and d not in roomy.roomy_empty and not d.rpartition("/")[2].startswith(".")]
