"""Judging files: what a run left against what an earlier run wrote."""

import re

from sweep_rules import SECOND_RUN_CHANGES, matches
from sweep_run import changed_at, relative_of, writer_of


def first_difference(x, y):
    xs, ys = x.split(b"\n"), y.split(b"\n")
    for i in range(max(len(xs), len(ys))):
        a = xs[i] if i < len(xs) else b"(nothing)"
        b = ys[i] if i < len(ys) else b"(nothing)"
        if a != b:
            return f"line {i + 1}: {a[:80].decode('cp1252', 'replace')!r} / {b[:80].decode('cp1252', 'replace')!r}"
    return "same lines"


def decoded(data):
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1252", "replace")


def list_names(files):
    """texts_of(folder): the lower-cased names that the .txt files directly in `folder` hold, a line each
    (the lists of a corpus folder name its texts)."""
    cache = {}

    def texts_of(folder):
        if folder not in cache:
            prefix = folder + "/" if folder else ""
            names = set()
            for rel, data in files.items():
                rest = rel[len(prefix):]
                if rel.startswith(prefix) and "/" not in rest and rest.lower().endswith(".txt"):
                    for line in re.split(r"\r\n|\r|\n", decoded(data)):
                        name = line.strip(" \t\u00a0\u202f").lower()
                        if name:
                            names.add(name)
            cache[folder] = names
        return cache[folder]

    return texts_of


def exempting_row(key, rel, how, texts_of, script):
    """The row and name of SECOND_RUN_CHANGES that let the command `key` leave `rel` so (`how`: "same" written
    again with the same bytes, "changed", "removed") in a run of `script`, or None. With no `key` and no
    `script`, a row of any command and script that names the file."""
    for row in SECOND_RUN_CHANGES:
        if script is not None and (script not in row.scripts or row.after_full_disk):
            continue
        if key is not None and (key not in row.commands or (row.same_bytes and how != "same")):
            continue
        for name in row.what:
            if matches(name, rel, texts_of):
                return row, name
    return None


def judge_files_kept(report, commands, drives, before, written, after, rows, states=None, uses=None):
    """Every file of `written` (what an earlier run left) that `after` (what the next run left) holds no more
    as it was, or that the next run wrote again, fails, but for the rows of SECOND_RUN_CHANGES that name the
    command and the file. `rows` and `states` are the next run's write log and states; `uses` (sweep_rules.Uses)
    records the rows needed. Without `uses` (the full-disk sweep's run again after a run the disk stopped),
    the earlier run stopped part way, so that the run again completes its files wherever its commands get to:
    a row then lets its files change whichever command changes them."""
    # A result written again with the same bytes is replaced all the same: the write log tells, and names the
    # command that wrote it last (a folder renamed afterwards, as "Indexer" carries SAUVEGARDES/, moves it as
    # it is).
    rewritten = {}
    for n, what, path, line in rows:
        if what in ("write", "append", "rename"):
            rewritten[relative_of(path, drives)] = (what, line)
    texts_of = list_names({**written, **after})
    for rel, data in sorted(written.items()):
        if before.get(rel) == data:
            continue
        now = after.get(rel)
        hit = rewritten.get(rel.lower())
        if now == data and not hit:
            continue
        how = "same" if now == data else "removed" if now is None else "changed"
        line = hit[1] if how == "same" else writer_of(rows, drives, rel) or changed_at(states, rel)
        key = commands.key_at(line) if line else None
        if uses:
            exempted = exempting_row(key, rel, how, texts_of, uses.script) if key else None
        else:
            exempted = exempting_row(None, rel, how, texts_of, None)
        if exempted:
            if uses:
                uses.use(*exempted)
            continue
        command = commands(line) if line else "command unknown"
        if how == "same":
            report.fail(command, rel, f"{'appended to' if hit[0] == 'append' else 'written again'} "
                        "by the second run (same bytes), not beside it under \"_2\"")
        elif how == "removed":
            report.fail(command, rel, "removed by the second run")
        else:
            report.fail(command, rel, f"replaced by the second run: {first_difference(data, now)}")


def judge_rows_needed(report, uses, what):
    """Every row of the table of `uses` that names this script and that its run did not need fails."""
    for row, item in uses.unneeded():
        report.fail(f"the exemption row of {' / '.join(row.commands)}", item or None,
                    f"names this script, but its {what} did not need it: take the script out of the row")
