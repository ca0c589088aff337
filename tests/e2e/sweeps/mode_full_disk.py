"""The full-disk sweep: the file layer's N-th write fails as on a full disk; the files stay at states a roomy
run gave them, result sets whole or absent, the message true, and a rerun with room succeeds."""

import os
import re
import shutil

from judge_files import judge_files_kept
from judge_messages import judge_second_run
from sweep_rules import HARNESS, SPREAD
from sweep_run import (Commands, drive_folders, empty_folders, fnv1a, prepare, run, script_lines, tree,
                       writer_of)


def spread(total):
    if total <= SPREAD:
        return list(range(1, total + 1))
    return sorted({1 + round(k * (total - 1) / (SPREAD - 1)) for k in range(SPREAD)})


def roomy_states(states, initial):
    """The roomy run's states: per snapshot, (line, {path: checksum}) cumulated from `initial`, and per
    path every checksum it ever had."""
    current = dict(initial)
    seen = {p: {c} for p, c in initial.items()}
    removed = set()
    cumulated = []
    for line, changes in states:
        for p, v in changes.items():
            if p.endswith("/") or HARNESS.match(p):
                continue
            if v == "-":
                current.pop(p, None)
                removed.add(p)
            else:
                current[p] = v
                seen.setdefault(p, set()).add(v)
        cumulated.append((line, dict(current)))
    return cumulated, seen, removed


def appended_part(path, data, roomy_files, appended):
    return path.lower() in appended and roomy_files.get(path, b"").startswith(data)


def full_disk_mode(args, report):
    work = args["WORK"]
    lines = script_lines(args["SCRIPT"])
    drives = drive_folders(lines)
    commands = Commands(lines)
    shutil.rmtree(work, ignore_errors=True)
    base = os.path.join(work, "base")
    prepare(args, base)
    initial_files, initial_folders = tree(base)
    initial = {p: fnv1a(d) for p, d in initial_files.items()}
    roomy = os.path.join(work, "roomy")
    shutil.copytree(base, roomy, symlinks=True)
    shutil.copytree(base + ".home", roomy + ".home", symlinks=True, dirs_exist_ok=True) if os.path.isdir(base + ".home") else None
    status, output, errors, rows, states = run(args, roomy, logs=os.path.join(work, "roomy"))
    if status != 0:
        report.fail("the roomy run", None, f"exit status {status}: {errors.strip()[:300]}")
        return
    roomy_files, roomy_folders = tree(roomy)
    roomy_empty = empty_folders(roomy_files, roomy_folders)
    cumulated, seen, removed = roomy_states(states, initial)
    # Files the roomy run appends to: a full disk may stop them after any whole append, so that any
    # beginning of what the roomy run left that holds what was there before is a state it passed.
    appended = {p.lower() for p in roomy_files if any(r[1] == "append" and writer_of([r], drives, p) for r in rows)}
    total = len(rows)
    for n in spread(total):
        here = os.path.join(work, f"full_{n}")
        shutil.copytree(base, here, symlinks=True)
        st, out, err, rws, _ = run(args, here, options=["--full-disk-at", str(n)], logs=os.path.join(work, f"full_{n}"))
        failing = next((r for r in rws if r[0] >= n and r[1] != "rename"), None)
        line = failing[3] if failing else None
        command = (commands(line) if line else "command unknown") + f" [write {n} of {total}" + \
            (f": {failing[1]} {failing[2]}]" if failing else "]")
        if st != 0:
            report.fail(command, None, f"exit status {st}: {err.strip()[:300]}")
            continue
        if f"FULL DISK at write {n}" not in out:
            # The run ended before its n-th write: the writes of this script vary between runs.
            continue
        after_full = out.split("FULL DISK at write")[0]
        messages = [l for l in after_full.splitlines() if l.startswith("MESSAGE: ")]
        full_messages = [m for m in messages if "disque plein" in m]
        if not full_messages:
            report.fail(command, failing[2] if failing else None, "no message says the disk is full (\"disque plein\")")
        files, folders = tree(here)
        sums = {p: fnv1a(d) for p, d in files.items()}
        # Every file at a state the roomy run gave it.
        for p, c in sorted(sums.items()):
            if re.search(r"(^|/)\.virdalon-\d+-\d+\.tmp", p):
                report.fail(command, p, "a temporary file left behind")
                continue
            if c not in seen.get(p, set()) and not appended_part(p, files[p], roomy_files, appended):
                what = "a state no roomy run gave it (half written?)" if p in seen else "a file no roomy run writes"
                report.fail(command, p, f"{what}, {len(files[p])} bytes")
        for p in initial:
            if p not in sums and p not in removed:
                report.fail(command, p, "removed, though no roomy run removes it")
        # The roomy states just before and after the failing command.
        before_cmd = dict(initial)
        after_cmd = None
        for ln, state in cumulated:
            if line is not None and ln < line:
                before_cmd = state
            elif line is not None and ln >= line and after_cmd is None:
                after_cmd = state
        if after_cmd is None:
            after_cmd = cumulated[-1][1] if cumulated else dict(initial)
        # Result folders made by the failing command: whole or absent.
        new_by_cmd = {p: c for p, c in after_cmd.items() if before_cmd.get(p) != c and p not in before_cmd}
        new_folders = set()
        for p in new_by_cmd:
            parts = p.split("/")
            for i in range(1, len(parts)):
                d = "/".join(parts[:i])
                if not any(q.startswith(d + "/") for q in before_cmd):
                    new_folders.add(d)
                    break
        for d in sorted(new_folders):
            expected = {p: c for p, c in new_by_cmd.items() if p.startswith(d + "/")}
            present = {p: sums.get(p) for p in expected if p in sums}
            if present and len(present) != len(expected):
                report.fail(command, d, f"a result folder in part: {len(present)} of {len(expected)} files")
            elif not present and any(p.startswith(d + "/") for p in sums):
                report.fail(command, d, "a result folder holding files its whole result lacks")
        # New files of the failing command in folders that were there: one set, whole or absent.
        by_folder = {}
        for p in new_by_cmd:
            d = p.rpartition("/")[0]
            if d not in new_folders and not any(d.startswith(f + "/") for f in new_folders):
                by_folder.setdefault(d, []).append(p)
        for d, ps in sorted(by_folder.items()):
            present = [p for p in ps if sums.get(p) == new_by_cmd[p]]
            if present and len(present) != len(ps):
                missing = sorted(set(ps) - set(present))
                report.fail(command, d, f"new files of one command in part: {len(present)} of {len(ps)} "
                            f"(missing {', '.join(x.rpartition('/')[2] for x in missing[:4])})")
        # No empty folder that was not there.
        for d in sorted(empty_folders(files, folders)):
            if d not in initial_folders and d not in roomy_empty and not d.rpartition("/")[2].startswith("."):
                report.fail(command, d, "an empty folder left behind")
        # A message that claims nothing was written, when the failing command wrote something.
        changed = sorted(p for p in set(sums) | set(before_cmd) if sums.get(p) != before_cmd.get(p))
        for m in full_messages:
            if re.search(r"rien n'a été écrit|aucun fichier n'a été écrit|n'a rien écrit", m) and changed:
                report.fail(command, changed[0], f"the message says nothing was written, yet {len(changed)} file(s) "
                            f"changed: {m[:200]}")
        # The same script again with room, in the same folders.
        written = {p: d for p, d in files.items() if initial_files.get(p) != d}
        st2, out2, err2, rows2, _ = run(args, here, options=["--lenient"], logs=os.path.join(work, f"again_{n}"))
        again, _ = tree(here)
        judge_second_run(report, commands, drives, output, st2, out2, err2, rows2, f"{command}, the run again with room")
        judge_files_kept(report, commands, drives, initial_files, written, again, rows2)
        shutil.rmtree(here, ignore_errors=True)
        shutil.rmtree(here + ".home", ignore_errors=True)
