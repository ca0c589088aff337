"""Judging what a box claims against what its command did to the files: "rien n'a été écrit" when nothing of
the command changed, "les textes n'ont pas changé" when every file it rewrites in place is as before,
"l'index précédent est intact" when the index is, a path named as written when it is there. The boxes are
told apart by the script line that showed them (the driver's `--line-marks`)."""

import os
import re

from judge_states import DEBRIS, INDEX_ASIDE

# Claims that the command changed nothing at all.
NOTHING_WRITTEN = re.compile(r"rien n'a été écrit|rien n'est écrit|aucun fichier n'a été écrit|n'a rien écrit|"
                             r"rien n'a été modifié", re.I)
TEXTS_UNCHANGED = re.compile(r"les textes n'ont pas changé", re.I)
INDEX_INTACT = re.compile(r"l'index précédent est intact", re.I)
NO_INDEX_MADE = re.compile(r"aucun index n'a été créé", re.I)
INDEX_FOLDER = re.compile(r"(^|/)[^/]*_VRDN_INDEX(/|$)", re.I)
# "Fichiers écrits dans ~/d/X", "Fichier écrit : ~/d/X.txt", "... gardé dans ~/d/Y": a path said to hold
# what the command wrote or kept.
NAMED_AS_WRITTEN = re.compile(r"(?:[Ff]ichiers? écrits? dans|[Ff]ichier écrit :|gardée?s? dans|sauvegardée? dans) "
                              r"(~/.+?)(?=\\r|\\n| : |, | ; |\)|$)")


def messages_by_line(output):
    """{script line: [message texts]} of a run made with --line-marks."""
    found, line = {}, None
    for text in output.splitlines():
        if text.startswith("LINE "):
            line = int(text[5:])
        elif text.startswith("MESSAGE: ") and line is not None:
            found.setdefault(line, []).append(text[len("MESSAGE: "):])
    return found


def changes_by_line(states):
    """{script line: [paths changed during it]} from a run's states, the program's debris left out: what
    a line settled of an earlier stopped run (a temporary removed) is no writing of its own."""
    found = {}
    for line, changes in states:
        paths = [p for p in changes if not p.endswith("/") and not DEBRIS.search(p) and not INDEX_ASIDE.search(p)]
        if paths:
            found.setdefault(line, []).extend(paths)
    return found


# Any path a box names ("~/d/X/y.txt", "(fichier ~/d/X)").
NAMED = re.compile(r"(~/.+?)(?=\\r|\\n| : |, | ; |\)|$)")


def named_paths_missing(message, present):
    """The paths a message names as written that `present(relative path)` says are not there."""
    return [shown for shown in NAMED_AS_WRITTEN.findall(message) if not present(shown[2:].rstrip(".").rstrip("/"))]


def judge_stopped_messages(report, command, messages, sums, before, after, work):
    """The boxes of the command a full disk stopped, against the files it left (`sums`) and the roomy
    states just before and after it."""
    changed = sorted(p for p in set(sums) | set(before) if sums.get(p) != before.get(p)
                     and not DEBRIS.search(p) and not INDEX_ASIDE.search(p))
    in_place = [p for p in before if p in after and before[p] != after[p]]
    for m in messages:
        if NOTHING_WRITTEN.search(m) and changed:
            report.fail(command, changed[0], f"the message says nothing was written, yet {len(changed)} file(s) "
                        f"changed: {m[:200]}")
        if TEXTS_UNCHANGED.search(m):
            rewritten = [p for p in in_place if sums.get(p) != before[p]]
            if rewritten:
                report.fail(command, rewritten[0], f"the message says the texts did not change, yet "
                            f"{len(rewritten)} did: {m[:200]}")
        if INDEX_INTACT.search(m):
            touched = [p for p in set(before) | set(sums) if INDEX_FOLDER.search(p) and sums.get(p) != before.get(p)]
            if touched:
                report.fail(command, sorted(touched)[0], f"the message says the index is intact, yet "
                            f"{len(touched)} of its files changed: {m[:200]}")
        if NO_INDEX_MADE.search(m):
            made = [p for p in sums if INDEX_FOLDER.search(p) and p not in before]
            if made:
                report.fail(command, sorted(made)[0], f"the message says no index was made, yet one stands: {m[:200]}")
        for shown in named_paths_missing(m, lambda rel: os.path.lexists(os.path.join(work, rel))):
            report.fail(command, shown, f"the message names it as written, yet it is not there: {m[:200]}")
    # What stays written must be said: a box that names none of the files the command left changed, nor a
    # folder holding one, leaves the user to find them (a backup made before the failure).
    if changed and messages and not any(NOTHING_WRITTEN.search(m) for m in messages):
        # A path may hold blanks: the name as far as the box's punctuation, and as far as its first blank.
        named = [c.rstrip("./").lower() for m in messages for n in NAMED.findall(m) for c in (n, n.split(" ")[0])]
        said = [p for p in changed if any(p.lower() == n[2:] or p.lower().startswith(n[2:] + "/") for n in named)]
        if not said:
            report.fail(command, changed[0], f"the message names none of the {len(changed)} file(s) the command "
                        f"left written: {messages[0][:200]}")


def judge_run_claims(report, commands, output, states, start, what):
    """Every box of a run (with --line-marks) that says nothing was written, against the files its line
    changed, and every path a box names as written, against what stood once its line was done. `start`:
    the files and folders (relative paths) before the run."""
    messages = messages_by_line(output)
    changes = changes_by_line(states)
    present = set(start)
    standing = {}
    for line, changed in states:
        for p, v in changed.items():
            p = p.rstrip("/")
            if v == "-":
                present.discard(p)
            else:
                present.add(p)
        standing[line] = set(present)
    for line, texts in sorted(messages.items()):
        for m in texts:
            changed = changes.get(line, [])
            if NOTHING_WRITTEN.search(m) and changed:
                report.fail(f"{commands(line)}, {what}", sorted(changed)[0],
                            f"the message says nothing was written, yet {len(changed)} file(s) changed: {m[:200]}")
            there = standing.get(line, present)
            for shown in named_paths_missing(m, lambda rel: rel in there):
                report.fail(f"{commands(line)}, {what}", shown,
                            f"the message names it as written, yet it is not there: {m[:200]}")
