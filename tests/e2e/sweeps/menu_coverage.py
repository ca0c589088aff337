#!/usr/bin/env python3
"""Names every menu entry a user can reach that no script of tests/e2e chooses, so that the sweeps,
which run those scripts, reach every command.

    menu_coverage.py PROGRAM E2E_FOLDER WORK

The entries come from the windows' own menu tables, printed by the driver (`menus WINDOW`): every
entry without sub-entries whose every level is visible (an entry hidden by design, that nothing
switches on, cannot be reached; a greyed one can, once the corpus is open). A script chooses an entry
by its captions, by its name, or by its shortcut (`key WINDOW Ctrl+I`).
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sweep_run import split_words  # noqa: E402

# Entries no script chooses yet, each with why; the check fails on an entry missing from both the
# scripts and this table, and on a row that names an entry a script now chooses or that no longer
# exists, so the table only shrinks.
NO_COMMAND = "no command is bound to it: the entry does nothing, so there is nothing to sweep"
NOT_YET_SCRIPTED = {
    ("Form2", "smn_bar2"): NO_COMMAND + " (a heading of the menu)",
    ("Form2", "smn_bar3"): NO_COMMAND + " (a heading of the menu)",
    ("Form2", "smn_bar4"): NO_COMMAND + " (a heading of the menu)",
    ("Form2", "smn_bar5"): NO_COMMAND + " (a heading of the menu)",
    ("Form2", "smn_extdet"): NO_COMMAND,
    ("Form2", "smn_rcnp"): NO_COMMAND,
    ("Form2", "smn_dcnp"): NO_COMMAND,
    ("Form2", "smn_quelbor"): NO_COMMAND,
    ("Form2", "smn_correction"): NO_COMMAND,
    ("Form2", "smn_vlf"): NO_COMMAND,
}


def menu_bar(program, work, window):
    """What the driver prints of `window`'s menu bar."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "c", "KELMORAN", "kelmo_res"))
    script = os.path.join(work, "menus.vds")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"drive c c\nstart\nmenus {window}\n")
    env = dict(os.environ, HOME=work)
    env.pop("XDG_CONFIG_HOME", None)
    r = subprocess.run([program, script], cwd=work, env=env, capture_output=True, timeout=300)
    if r.returncode != 0:
        sys.exit(f"menu_coverage: the driver failed: {r.stderr.decode()}")
    return r.stdout.decode("utf-8")


def leaves(window, output):
    """(window, captions, name, shortcut) of every reachable entry without sub-entries."""
    bar = []
    for line in output.splitlines():
        m = re.match(r"^( *)(.*) \[([^\]]*)\](?: shortcut=(\S+))? enabled=(\w+) visible=(\w+)$", line)
        if m:
            bar.append((len(m.group(1)) // 2, m.group(2), m.group(3), m.group(4), m.group(6) == "true"))
    result, path = [], []
    for i, (depth, caption, name, shortcut, visible) in enumerate(bar):
        path = path[:depth] + [(caption, visible)]
        has_children = i + 1 < len(bar) and bar[i + 1][0] > depth
        if has_children or caption in ("-", ""):
            continue
        if all(v for _, v in path):
            result.append((window, tuple(c for c, _ in path), name, shortcut))
    return result


def chosen(e2e):
    paths, names, keys = set(), set(), set()
    for root, _, files in os.walk(e2e):
        for f in files:
            if not f.endswith(".vds"):
                continue
            with open(os.path.join(root, f), encoding="utf-8") as fh:
                for line in fh:
                    w = split_words(line.rstrip("\r\n"))
                    if len(w) >= 3 and w[0] == "menu":
                        paths.add((w[1], tuple(w[2:])))
                        if len(w) == 3:
                            names.add((w[1], w[2]))
                    elif len(w) == 3 and w[0] == "key":
                        keys.add((w[1], w[2]))
    return paths, names, keys


def main():
    program, e2e, work = (os.path.abspath(a) for a in sys.argv[1:4])
    entries = []
    for window in ("Form1", "Form2", "Form3"):
        entries += leaves(window, menu_bar(program, work, window))
    if len(entries) < 20:
        sys.exit(f"menu_coverage: only {len(entries)} entries read from the menu tables")
    paths, names, keys = chosen(e2e)
    missing = []
    for window, captions, name, shortcut in entries:
        if (window, captions) in paths or (window, name) in names or (window, captions[-1]) in names:
            continue
        if shortcut and (window, shortcut) in keys:
            continue
        missing.append((window, name, " > ".join(captions)))
    failures = 0
    known = {(w, n) for w, n, _ in missing}
    for window, name, label in missing:
        if (window, name) not in NOT_YET_SCRIPTED:
            print(f"menu_coverage: no script chooses {window} {label} [{name}]")
            failures += 1
    every = {(w, n) for w, _, n, _ in entries}
    for key, why in NOT_YET_SCRIPTED.items():
        if key not in every:
            print(f"menu_coverage: the table names {key[0]} {key[1]}, which no menu holds")
            failures += 1
        elif key not in known:
            print(f"menu_coverage: a script now chooses {key[0]} {key[1]}: take it out of the table")
            failures += 1
    print(f"menu_coverage: {len(entries)} entries, {len(entries) - len(missing)} chosen by a script, "
          f"{len(missing)} not yet")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
