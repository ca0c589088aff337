"""Judging messages: the boxes a run showed against what it did."""

import re

from sweep_run import read_box_log, relative_of


def errors_in(output):
    return [l for l in output.splitlines() if "Erreur :" in l]


def judge_second_run(report, commands, drives, first_output, status, output, errors, rows, what):
    """A run over the folders of an earlier one ends with exit 0 and no "Erreur :" but those the
    earlier run showed too (a script's own planted faults)."""
    if status != 0:
        report.fail(what, None, f"exit status {status}: {errors.strip()[:300]}")
    expected = set(errors_in(first_output))
    for line in errors_in(output):
        if line not in expected:
            report.fail(what, None, line[:300])


# Commands whose last box rightly names none of the files they wrote, each with its reason: a regular
# expression over the command as the sweeps name it (its action line, "menu Form2 ..."), searched.
BOX_NAMES_NOTHING = [
    # A session's answers and its close: each saves where the session stands (its state, its summary, the
    # cases answered) as it goes, every ten cases and when it is left, and its panel, not a box, shows
    # where it stands; the end of a review names what it rewrote.
    (r"^click Form2 (B_CX|B_CONC)$", "a review or proper-noun session's answer saves where the session stands"),
    (r"^click Form2 (CFR1_LOP|C_FR2_ENRVAL|C_FR2B_LB|C_FR7_VAL|C_LAB3)( \d+)?$",
     "an answer of the unknown-forms identification saves the session's state and decisions as it goes"),
    (r"^click Form2 ONGLET_COMP_LB( \d+)?$", "an answer of the compound identification saves the session's state"),
    (r"^(close Form2|menu Form2 &Groupes de fonctions _Quitter)$",
     "leaving the tagging window saves the open session where it stands, as its question said, and ends"),
    # A session's opening: the backup of the texts it may rewrite, or its first state, is written before
    # its panel opens, which is what the user sees next.
    (r"^menu Form2 &Etablissement (Levée simples ambigus|Levée composés ambigus)$",
     "opening a review backs up the texts it may rewrite (AVANT_LEVCON, AVANT_LCA), then shows its panel"),
    (r"^menu Form2 (&Vérification et correction Identification inconnus|&Dictionnaires Identification)$",
     "opening an identification session writes its first state, then shows its panel"),
    # A query of the home window records its items for the factor-map tab (SAUVEGARDES/marque_afc_datata.txt,
    # a working file the map reads back) and shows its results in the panes.
    (r"^(click Form1 CFP_valide|key Form1 Enter)$", "a query's working record for the map; its results fill the panes"),
]

# A folder made is left out: the file layer counts the folder a command builds aside under the name of
# its target, before the rename that the log shows.
WRITES = ("write", "append", "rename", "link")


def written_targets(rows, drives, files_after):
    """{command line: [paths below the work folder, lower case]} of what each command wrote and left:
    files, and folders (a result folder built aside, then renamed) that hold no other target."""
    standing = {p.lower() for p in files_after}
    by_line = {}
    for _, what, path, line in rows:
        if what not in WRITES:
            continue
        rel = relative_of(path, drives).rstrip("/")
        if rel in standing or any(f.startswith(rel + "/") for f in standing):
            by_line.setdefault(line, set()).add(rel)
    return {line: sorted(t for t in targets if not any(o.startswith(t + "/") for o in targets))
            for line, targets in by_line.items()}


def names_path(box, path):
    """Whether `box` (lower case) names `path` as "~/path", whole: not the start of a longer name."""
    needle = "~/" + path
    at = box.find(needle)
    while at >= 0:
        end = at + len(needle)
        nxt = box[end:end + 1]
        if not nxt or not (nxt.isalnum() or nxt in "_-" or (nxt == "." and box[end + 1:end + 2].isalnum())):
            return True
        at = box.find(needle, at + 1)
    return False


def box_names(box, target):
    """Whether the box names `target`, a folder holding it (not the script's folder itself) or a file
    of it (a result folder named by one of its files)."""
    parts = target.split("/")
    if any(names_path(box, "/".join(parts[:i])) for i in range(1, len(parts) + 1)):
        return True
    return ("~/" + target + "/") in box


def judge_boxes_name_writes(report, commands, drives, runs):
    """Every command that wrote a file ends with a box naming what it wrote ("~/..."), on each run of
    `runs`: (what, the run's log base, its write-log rows, {path: bytes} of the work folder after it).
    A command is the script's action line and the lines after it up to the next action (Commands)."""
    for what, logs, rows, files_after in runs:
        last_box = {}
        for line, kind, text in read_box_log(logs + ".boxes"):
            if kind == "message":
                last_box[commands(line)] = text
        by_command = {}
        for line, targets in written_targets(rows, drives, files_after).items():
            by_command.setdefault(commands(line), set()).update(targets)
        for command, targets in sorted(by_command.items()):
            action = re.sub(r"^line \d+: ", "", command)
            if any(re.search(pattern, action) for pattern, _ in BOX_NAMES_NOTHING):
                continue
            box = last_box.get(command)
            shown = sorted(targets)
            if box is None:
                report.fail(command, shown[0], f"{what}: wrote {len(shown)} file(s) and ended with no box")
                continue
            unnamed = [t for t in shown if not box_names(box.lower(), t)]
            if unnamed:
                report.fail(command, unnamed[0], f"{what}: its last box names {len(shown) - len(unnamed)} of the "
                            f"{len(shown)} file(s) it wrote: {box[:200]}")
