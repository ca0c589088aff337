#!/usr/bin/env python3
"""Names every menu entry a user can reach, and every control bound to a handler of the user's input, that
no script of tests/e2e chooses, so that the sweeps, which run those scripts, reach every command.

    menu_coverage.py PROGRAM E2E_FOLDER WORK

The entries come from the windows' own menu tables, printed by the driver (`menus WINDOW`): every
entry without sub-entries whose every level is visible (an entry hidden by design, that nothing
switches on, cannot be reached; a greyed one can, once the corpus is open). A script chooses an entry
by its captions, by its name, or by its shortcut (`key WINDOW Ctrl+I`). The controls come from the
driver's `handlers WINDOW`: each event a control answers (a change of its text and a timer's tick
aside, which follow typing and time) is reached by a script line of its kind (`click`, `dblclick`,
`mouse ... down|up|move`, `type` for a key press).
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


# Controls whose handlers no script reaches, each with why: the check fails on a control's event missing
# from both the scripts and this table, and on a row that a script now reaches or that names no handler.
HIDDEN_PANEL = "its panel is hidden by design and nothing shows it: no user reaches it"
SCREEN_ONLY = "changes what the window shows, and reads, writes and asks nothing"
DECISION = "ticks a reading of the case in hand, which the session's save writes (the scripts reach the saves)"
NO_COMMAND_CONTROLS = {
    ("Form1", "CFP_empex", "click"): SCREEN_ONLY + " (shows or hides the span field)",
    ("Form1", "RTBDIC_F", "dblclick"): SCREEN_ONLY + " (puts the entry into the query field)",
    ("Form1", "OPT_Combo1", "click"): "shows the chosen text in the full-text pane: reads the index, writes and "
                                      "asks nothing",
    ("Form1", "RTB1", "dblclick"): "shows the crossed contexts of a cooccurrent: reads the index, writes and asks "
                                   "nothing",
    ("Form2", "BCheck1", "mouse_up"): DECISION,
    ("Form2", "BCheck2", "click"): DECISION,
    ("Form2", "BCheck3", "mouse_up"): DECISION,
    ("Form2", "BCheck4", "click"): DECISION,
    ("Form2", "BCheck4", "mouse_up"): DECISION,
    ("Form2", "BCheck5", "click"): DECISION,
    ("Form2", "BCheck5", "mouse_up"): DECISION,
    ("Form2", "B_TRB", "click"): SCREEN_ONLY + " (sorts the occurrences of the case by their right context)",
    ("Form2", "Command1", "click"): HIDDEN_PANEL,
    ("Form2", "Command2", "click"): HIDDEN_PANEL,
    ("Form2", "Command3", "click"): HIDDEN_PANEL,
    ("Form2", "Command4", "click"): HIDDEN_PANEL,
    ("Form2", "Command5", "click"): HIDDEN_PANEL,
    ("Form2", "OS_C10", "click"): HIDDEN_PANEL,
    ("Form2", "OS_C11", "click"): HIDDEN_PANEL,
    ("Form2", "OS_C12", "click"): HIDDEN_PANEL,
    ("Form2", "REL_CLAS", "click"): HIDDEN_PANEL,
    ("Form2", "REL_EXEMPLE", "click"): HIDDEN_PANEL,
    ("Form2", "REL_GRUVAL", "click"): HIDDEN_PANEL,
    ("Form2", "REL_MESTRIN", "click"): HIDDEN_PANEL,
    ("Form2", "REL_MONDIPLO", "click"): HIDDEN_PANEL,
    ("Form3", "DO1_O1_O1_X3", "click"): SCREEN_ONLY + " (the relevé panel's height)",
    ("Form3", "DO2_O2_O1_L1", "mouse_down"): SCREEN_ONLY + " (the detail square around a map item)",
    ("Form3", "O3F_ZOOMTB", "mouse_move"): SCREEN_ONLY + " (hides the list of crowded items)",
    ("Form3", "O3_ZOOM_LB1", "dblclick"): SCREEN_ONLY + " (turns the planisphere to the item)",
    ("Form3", "O3_ZOOM_LB1", "mouse_up"): SCREEN_ONLY + " (lists the crowded items)",
}


def window_tables(program, work, window):
    """What the driver prints of `window`'s menu bar and of its controls bound to handlers."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "c", "KELMORAN", "kelmo_res"))
    script = os.path.join(work, "menus.vds")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"drive c c\nstart\nmenus {window}\nhandlers {window}\n")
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


def bound_events(window, output):
    """(window, control, event) of every event a control answers, a change and a timer's tick aside."""
    events = []
    for line in output.splitlines():
        m = re.match(r"^(\S+) \S+(?: array)? events=(\S+)$", line)
        if m:
            events += [(window, m.group(1), e) for e in m.group(2).split(",") if e not in ("change", "timer")]
    return events


def script_actions(e2e):
    """The words of every action line of every script of tests/e2e."""
    for root, _, files in os.walk(e2e):
        for f in files:
            if f.endswith(".vds"):
                with open(os.path.join(root, f), encoding="utf-8") as fh:
                    for line in fh:
                        yield split_words(line.rstrip("\r\n"))


def reached_controls(e2e):
    """(window, control, event) of every control event a script line raises."""
    reached = set()
    for w in script_actions(e2e):
        if len(w) < 3:
            continue
        if w[0] == "click":
            reached.add((w[1], w[2], "click"))
        elif w[0] == "dblclick":  # a double click raises click, then double click
            reached |= {(w[1], w[2], "click"), (w[1], w[2], "dblclick")}
        elif w[0] == "mouse" and len(w) in (7, 8):
            reached.add((w[1], w[2], "mouse_" + w[4 if len(w) == 8 else 3]))
        elif w[0] == "type":
            reached.add((w[1], w[2], "key"))
    return reached


def chosen(e2e):
    paths, names, keys = set(), set(), set()
    for w in script_actions(e2e):
        if len(w) >= 3 and w[0] == "menu":
            paths.add((w[1], tuple(w[2:])))
            if len(w) == 3:
                names.add((w[1], w[2]))
        elif len(w) == 3 and w[0] == "key":
            keys.add((w[1], w[2]))
    return paths, names, keys


def main():
    program, e2e, work = (os.path.abspath(a) for a in sys.argv[1:4])
    entries, events = [], []
    for window in ("Form1", "Form2", "Form3"):
        output = window_tables(program, work, window)
        entries += leaves(window, output)
        events += bound_events(window, output)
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
    reached = reached_controls(e2e)
    unreached = [e for e in events if e not in reached]
    for window, control, event in unreached:
        if (window, control, event) not in NO_COMMAND_CONTROLS:
            print(f"menu_coverage: no script reaches {window} {control} ({event}): script it, or say in "
                  f"NO_COMMAND_CONTROLS why it runs no command")
            failures += 1
    for (window, control, event) in NO_COMMAND_CONTROLS:
        if (window, control, event) not in events:
            print(f"menu_coverage: NO_COMMAND_CONTROLS names {window} {control} ({event}), which no handler answers")
            failures += 1
        elif (window, control, event) in reached:
            print(f"menu_coverage: a script now reaches {window} {control} ({event}): take it out of the table")
            failures += 1
    if len(events) < 20:
        sys.exit(f"menu_coverage: only {len(events)} control events read from the windows")
    print(f"menu_coverage: {len(entries)} entries, {len(entries) - len(missing)} chosen by a script, "
          f"{len(missing)} not yet; {len(events)} control events, {len(events) - len(unreached)} reached by a "
          f"script, {len(unreached)} that run no command")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
