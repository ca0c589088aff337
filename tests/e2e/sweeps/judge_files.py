"""Judging files: what a run left against what an earlier run wrote."""

from sweep_rules import may_change
from sweep_run import relative_of, writer_of


def first_difference(x, y):
    xs, ys = x.split(b"\n"), y.split(b"\n")
    for i in range(max(len(xs), len(ys))):
        a = xs[i] if i < len(xs) else b"(nothing)"
        b = ys[i] if i < len(ys) else b"(nothing)"
        if a != b:
            return f"line {i + 1}: {a[:80].decode('cp1252', 'replace')!r} / {b[:80].decode('cp1252', 'replace')!r}"
    return "same lines"


def judge_files_kept(report, commands, drives, before, written, after, rows):
    # A result written again with the same bytes is replaced all the same: the write log tells.
    rewritten = {}
    for n, what, path, line in rows:
        if what in ("write", "append", "rename"):
            rewritten.setdefault(relative_of(path, drives), (what, line))
    for rel, data in sorted(written.items()):
        if before.get(rel) == data or may_change(rel):
            continue
        now = after.get(rel)
        if now == data:
            hit = rewritten.get(rel.lower())
            if hit:
                report.fail(commands(hit[1]), rel, f"{'appended to' if hit[0] == 'append' else 'written again'} "
                            "by the second run (same bytes), not beside it under \"_2\"")
            continue
        line = writer_of(rows, drives, rel)
        command = commands(line) if line else "command unknown"
        if now is None:
            report.fail(command, rel, "removed by the second run")
        else:
            report.fail(command, rel, f"replaced by the second run: {first_difference(data, now)}")


# ---------------------------------------------------------------------------------------------
