"""Judging what a run stopped part way (a full disk, a kill) left on disk, against the states a roomy run of
the same script gave each file: every file whole, every command's change one set (each file it changes as
it was before the command or each as after it, never some of each), no result folder in part, and, once a
later run has passed, no temporary or staging debris and no empty folder."""

import hashlib
import os
import re

from sweep_rules import HARNESS
from sweep_run import fnv1a, relative_of, writer_of

# The program's temporaries (".virdalon-<pid>-<n>.tmp", files and folders written aside), a set's files
# aside (".virdalon-ensemble") and its notes: what a stopped run leaves and a later run settles.
DEBRIS = re.compile(r"(^|/)\.virdalon-")
# What "Indexer" sets aside is removed by a process of its own, which may still be at work when the run
# ends: never judged as debris.
INDEX_ASIDE = re.compile(r"(^|/)\.REPERTOIRE_VRDN_INDEX\.", re.I)
TEMPORARY = re.compile(r"(^|/)\.virdalon-\d+-\d+\.tmp")
# A set decided and not yet whole: the next run that writes there completes it.
DECIDED_SET = re.compile(r"^(.*)/\.virdalon-ensemble/LISTE\.txt$")


# The driver's checksum (FNV-1a, a byte at a time: slow in Python) of every content met, found again by a
# digest the library computes at once: the stopped runs leave mostly files a run wrote before.
_known_sums = {}


def checksums(files):
    """{path: the driver's checksum of its bytes} of `files` ({path: bytes})."""
    sums = {}
    for p, data in files.items():
        key = hashlib.blake2b(data, digest_size=20).digest()
        if key not in _known_sums:
            _known_sums[key] = fnv1a(data)
        sums[p] = _known_sums[key]
    return sums


def state_key(sums, folders):
    """What a stopped run left, as the run again starts from it: the files' checksums and the folders, the
    number of the dead process taken out of the program's temporary names. Two stops that leave the same
    state give the same run again, which is then made and judged once."""
    def plain(p):
        return re.sub(r"(^|/)\.virdalon-\d+-", r"\1.virdalon-P-", p)
    return (frozenset((plain(p), c) for p, c in sums.items()), frozenset(plain(d) for d in folders))


def roomy_states(states, initial):
    """The roomy run's states: per snapshot, (line, {path: checksum}) cumulated from `initial`, and per
    path every checksum it ever had, and the paths it removed."""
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


def states_around(cumulated, initial, line):
    """The roomy states just before and just after the script line `line`."""
    before, after = dict(initial), None
    for ln, state in cumulated:
        if line is not None and ln < line:
            before = state
        elif line is not None and ln >= line and after is None:
            after = state
    if after is None:
        after = cumulated[-1][1] if cumulated else dict(initial)
    return before, after


def appended_paths(rows, drives, roomy_files):
    """The files the roomy run appends to (lower case): a stop may leave any whole append of them."""
    return {p.lower() for p in roomy_files if any(r[1] == "append" and writer_of([r], drives, p) for r in rows)}


def judge_files_whole(report, command, files, sums, seen, removed, initial, roomy_files, appended):
    """Each file at a state the roomy run gave it (an appended file: any beginning of its last state that
    holds what it held before), and no file removed that the roomy run keeps. Debris is left to the caller."""
    for p, c in sorted(sums.items()):
        if DEBRIS.search(p) or INDEX_ASIDE.search(p):
            continue
        if c in seen.get(p, set()):
            continue
        if p.lower() in appended and roomy_files.get(p, b"").startswith(files[p]):
            continue
        what = "a state no roomy run gave it (half written?)" if p in seen else "a file no roomy run writes"
        report.fail(command, p, f"{what}, {len(files[p])} bytes")
    for p in initial:
        if p not in sums and p not in removed:
            report.fail(command, p, "removed, though no roomy run removes it")


def decided_roots(sums):
    """The folders holding a set decided and not yet whole."""
    return [m.group(1) for p in sums for m in [DECIDED_SET.match(p)] if m]


def drive_of(path, drives):
    """The folder of the script's drive that holds `path` (the longest), or "" for none."""
    best = ""
    for folder in drives.values():
        f = folder.strip("/").lower()
        if (path.lower() == f or path.lower().startswith(f + "/")) and len(f) > len(best):
            best = f
    return best


def judge_command_set(report, command, sums, before, after, appended, drives, decided=()):
    """Every file the command changes in the roomy run on one drive (written, rewritten in place, made or
    removed, but for logs it appends to) as it was before the command, or every one as after it: a corpus
    rewritten by halves, a result with one of its files, a dictionary with some buckets new are one set
    stopped half way. Files under a folder in `decided` belong to a set decided whole, which the next run
    completes. Files on two drives are judged apart: no rename crosses drives, so that what a command
    writes on two (a backup and its record) is two sets, each whole or absent."""
    changed = sorted(p for p in set(before) | set(after)
                     if before.get(p) != after.get(p) and p.lower() not in appended
                     and not DEBRIS.search(p) and not INDEX_ASIDE.search(p))
    by_drive = {}
    for p in changed:
        by_drive.setdefault(drive_of(p, drives), []).append(p)
    for paths in by_drive.values():
        old = [p for p in paths if sums.get(p) == before.get(p)]
        new = [p for p in paths if sums.get(p) == after.get(p)]
        if not old or not new:
            continue
        pending = [p for p in old if not any(p.startswith(root + "/") for root in decided)]
        if not pending:
            continue
        shown = ", ".join(pending[:3]) + (f" and {len(pending) - 3} more" if len(pending) > 3 else "")
        report.fail(command, pending[0], f"one command's files in part: {len(new)} of {len(paths)} as after it, "
                    f"{len(old)} as before it ({shown})")


def judge_new_folders(report, command, files, sums, before, after, decided=()):
    """No folder left in part that the command makes whole: a new folder holding some of the files the
    roomy run puts in it, but not all, unless it lies under a folder in `decided` (a set decided whole,
    which the next run completes)."""
    new_by_cmd = {p: c for p, c in after.items() if p not in before}
    new_folders = set()
    for p in new_by_cmd:
        parts = p.split("/")
        for i in range(1, len(parts)):
            d = "/".join(parts[:i])
            if not any(q.startswith(d + "/") for q in before):
                new_folders.add(d)
                break
    for d in sorted(new_folders):
        expected = [p for p in new_by_cmd if p.startswith(d + "/")]
        present = [p for p in expected if p in sums]
        if present and len(present) != len(expected) and not any(d.startswith(root + "/") for root in decided):
            report.fail(command, d, f"a result folder in part: {len(present)} of {len(expected)} files")


def debris_in(files, folders):
    """The temporaries, staging folders and set notes present, each named once by its own entry."""
    found = set()
    for p in list(files) + list(folders):
        if INDEX_ASIDE.search(p):
            continue
        parts = p.split("/")
        for i, part in enumerate(parts):
            if part.startswith(".virdalon-"):
                found.add("/".join(parts[:i + 1]))
                break
    return sorted(found)


def _owner_alive(entry):
    """Whether the process that named the temporary `entry` (".virdalon-<pid>-<n>.tmp") still runs, or a
    process of the same number: the program then leaves it, as it must leave a live run's files."""
    m = re.search(r"(^|/)\.virdalon-(\d+)-\d+\.tmp$", entry)
    if not m:
        return False
    try:
        os.kill(int(m.group(2)), 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def judge_debris(report, command, work, files, folders, rows, drives):
    """What a stopped run left aside, once a later run has passed: a set decided and not completed
    anywhere, and temporaries or undecided sets in any folder the later run wrote into (each write
    settles its folder first); a folder it never wrote into keeps them for the next write there."""
    written = set()
    for _, kind, path, _ in rows:
        p = relative_of(path, drives)
        written.add(p.rpartition("/")[0])
        if kind == "folder":
            written.add(p)
    for entry in debris_in(files, folders):
        decided = entry.endswith("/.virdalon-ensemble") and os.path.exists(os.path.join(work, entry, "LISTE.txt"))
        if decided:
            report.fail(command, entry, "a set decided by the killed run, still not completed after the run again")
        elif entry.rpartition("/")[0].lower() in written and not _owner_alive(entry):
            report.fail(command, entry, "debris of the killed run left in a folder the run again wrote into")
