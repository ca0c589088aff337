"""Where the full-disk and kill sweeps stop a run: at the writes of each command (the script line that made
them, as the write log of a roomy run names it), so that every command that writes is met, at its first
and its last write, at the first and last write of each place it writes in (the files of a set aside,
each folder of a result, the set's list, its renames), and at an even spread of the rest."""

import re


def place_of(kind, path):
    """The kind of a write and the folder it writes in, numbers and stamps made one: the files 1, 2, 3 ...
    of a set aside, or the stamped folders of one result, are one place."""
    folder = path.replace("\\", "/").rpartition("/")[0].lower()
    return kind, re.sub(r"\d+", "#", folder)


def command_points(rows, spread, renames=True):
    """The write numbers at which to stop a run, from the roomy run's write log `rows` (number, kind,
    path, script line). Without `renames`, no point is a rename (a full disk lets renames through, so such
    a point would stop the run at its next write, already met)."""
    by_line = {}
    for n, kind, path, line in rows:
        if kind == "rename" and not renames:
            continue
        by_line.setdefault(line, []).append((n, kind, path))
    points = set()
    for writes in by_line.values():
        numbers = [n for n, _, _ in writes]
        points.update((numbers[0], numbers[-1]))
        first_last = {}
        for n, kind, path in writes:
            place = place_of(kind, path)
            first, _ = first_last.get(place, (n, n))
            first_last[place] = (first, n)
        for first, last in first_last.values():
            points.update((first, last))
        k = len(numbers)
        for j in range(1, spread + 1):
            if k > 2:
                points.add(numbers[round(j * (k - 1) / (spread + 1))])
    return sorted(points)
