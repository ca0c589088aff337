#!/usr/bin/env python3
"""Runs one script test of tests/e2e again under a rule decided for every command, and names each
command that breaks it: the script, its line and menu entry, the file and what was wrong.

    sweep.py MODE -DPROGRAM=... -DSCRIPT=... -DWORK=... [the other -D arguments of run_script.cmake]

MODE is one of
  padded     every typed answer and text, and every line of a list the script hands in, gets typed
             blanks at both ends: the same files, byte for byte, and the same output but for the pads;
  twice      the script run a second time over its own folders: nothing the first run wrote changes
             (but the files of MAY_CHANGE), and the second run ends without "Erreur :";
  full-disk  the file layer's N-th write fails as on a full disk, for every N up to the writes the
             script makes (an even spread where it makes more): the files stay at states a roomy run
             gave them, result folders and sets whole or absent, no empty folder left, a message that
             says "disque plein" and claims nothing false, and a rerun with room succeeds.
The rules of each mode are the tables below, each row with its reason.
"""

import os
import re
import shutil
import subprocess
import sys
import time

# ---------------------------------------------------------------------------------------------
# Tables

# Fields whose blanks at the ends carry meaning, left unpadded: (window, control) of a `type` line.
UNPADDED_FIELDS = {
    # The query of the home window's query panel: a category typed alone with a blank after it is the
    # one-item sequence, so its blanks are part of what is asked.
    ("Form1", "CFP_simple"): "a query: a trailing blank makes a one-item sequence",
}
# Prompts whose answer keeps its blanks: a string sought in the texts, whose blanks carry meaning.
UNPADDED_PROMPTS = [
    (re.compile(r"cha[iî]ne", re.I), "a string sought in the texts keeps its blanks"),
    # The statistics window's "Quantifier occurrences expression" and "un autre X" seek their key in the
    # texts as typed: " chat " finds the word alone, "chat" inside "achat" too.
    (re.compile(r"^Entrez la clé de sélection$"), "a key sought in the texts, whose blanks tell a word alone"),
]

# Open-file dialogs that hand in a list the user writes, whose lines are padded: items, lists of
# forms or names, keys, corrections. Every other file chosen is left as it is: the corpus's own
# REPERTOIRE.txt, lexicons, matrices, projections and texts the workbench wrote, texts to import or
# convert (where blanks are text). A file holding a TAB is a table the workbench wrote
# ("key TAB value") and is left as it is too; so is a file the run itself wrote before choosing it.
LIST_DIALOGS = {
    "items en lignes", "items en colonnes", "Localiser la liste", "liste ?", "Liste ?", "LISTE",
    "Charger la liste", "Localiser la liste des inconnus/fautifs", "Localiser le fichier de contrôle",
    "Localiser le fichier des corrections récentes", "Localiser le fichier des in-corrections récentes",
    "Fichier de séquences nouvelles",
}

PADS = [" ", "\u00a0", "\u202f"]

# Files a second run over the same folders may change, each with its reason (regular expressions
# over the path below the work folder, "/" separated, any case).
MAY_CHANGE = [
    # Texts the road rewrites by design: "&Segmentation", "Réindexer", the tagging passes and the
    # corrections rewrite the tagged texts in place, after their backup, with their per-text files.
    (r"(^|/)SORVEN_TT/[^/]+\.txt$", "tagged texts the road rewrites in place, after a backup"),
    (r"(^|/)SORVEN_TT/(LEXINDEX|METADONNEES|NB_PARTITIONS|REPERE_LIGNES|TEXTE_ETIQ|TEXTE_MIN|TEXTE_NU)/",
     "the per-text files of the tagged texts, rewritten with them"),
    # An index replaced after its question.
    (r"(^|/)REPERTOIRE_VRDN_INDEX/", "an index \"Indexer\" replaces after its question"),
    (r"(^|/)\.REPERTOIRE_VRDN_INDEX\.", "what \"Indexer\" sets aside while it replaces an index"),
    # The dictionaries and resource tables that the upkeep commands rewrite as one set, after a
    # time-stamped backup.
    (r"^c/KELMORAN/kelmo_res/dico/", "a dictionary the upkeep commands rewrite, backed up first"),
    (r"(^|/)kelmo_res/rescor/", "the correction resources their integration rewrites, backed up first"),
    # A session's state: where a review or identification session stands, and its counts.
    (r"(^|/)(CONTROLE_COMPOSES/)?#(ETAT|BILAN|F_ETAT)\.txt$", "a review session's state"),
    (r"(^|/)RECHNP/", "the proper-noun session's state"),
    (r"(^|/)dico/comp/(AJOUTS|AJOUTS_ETAT|ANTIDICO)\.txt$", "the compound identification session's state"),
    (r"(^|/)MANQUANTS/(ETAT_|DECISIONS_|CANDIDATS_|INCORRECTIONS|CORRECTIONS|DICO_GEN|DICO_PARTIC|ETRANGERS)[^/]*\.txt$",
     "the unknown-forms identification session's state and decisions, which a resumed session extends"),
    (r"(^|/)MANQUANTS_TRX\.txt$", "the unknown-forms session's journal, which a resumed session extends"),
    (r"^c/KELMORAN/kelmo_res/(filtres|n-grams)", "resource tables their upkeep command rebuilds whole"),
    # Logs that append.
    (r"(^|/)SAUVEGARDES/INFO_SAUVEGARDES\.txt$", "the record of backups, a log that appends"),
]

# Paths of the work folder that are the harness's own, never judged.
HARNESS = re.compile(r"^[^/]+\.vds$")

SPREAD = 12  # the most full-disk points a script is run to

# ---------------------------------------------------------------------------------------------
# Arguments and the work folder, as run_script.cmake makes them


def parse_arguments(argv):
    mode = argv[1]
    args, last = {}, None
    for a in argv[2:]:
        m = re.match(r"^-D([A-Z_]+)=(.*)$", a, re.S)
        if m:
            last = m.group(1)
            args[last] = m.group(2)
        elif last:  # a list that reached us cut at its semicolons
            args[last] += ";" + a
        else:
            sys.exit(f"sweep.py: unexpected argument {a}")
    for key in ("FOLDERS", "COPIES", "COMPARE", "WHOLE", "ABSENT"):
        args[key] = [v for v in args.get(key, "").split(";") if v]
    return mode, args


FIXTURE_TIME = time.mktime((2024, 1, 2, 3, 4, 5, 0, 0, -1))


def copy_over(source, destination):
    if os.path.isdir(source):
        for root, dirs, files in os.walk(source):
            rel = os.path.relpath(root, source)
            target = os.path.normpath(os.path.join(destination, rel))
            os.makedirs(target, exist_ok=True)
            for f in files:
                t = os.path.join(target, f)
                if os.path.lexists(t):
                    os.remove(t)
                shutil.copy2(os.path.join(root, f), t)  # a program copied keeps its permission to run
    else:
        os.makedirs(destination, exist_ok=True)
        t = os.path.join(destination, os.path.basename(source))
        if os.path.lexists(t):
            os.remove(t)
        shutil.copy2(source, t)


def environment(work):
    env = dict(os.environ)
    home = work + ".home"
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env["HOME"] = home
    env.pop("XDG_CONFIG_HOME", None)
    return env


def prepare(args, work):
    """The work folder as run_script.cmake leaves it just before the script runs."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for folder in args["FOLDERS"]:
        os.makedirs(os.path.join(work, folder), exist_ok=True)
    for copy in args["COPIES"]:
        source, _, to = copy.replace(">", "=", 1).partition("=")
        copy_over(source, os.path.join(work, to))
    if args["COPIES"]:
        for root, _, files in os.walk(work):
            for f in files:
                os.utime(os.path.join(root, f), (FIXTURE_TIME, FIXTURE_TIME))
    if args.get("SETUP"):
        setup = os.path.join(work, os.path.basename(args["SETUP"]))
        shutil.copyfile(args["SETUP"], setup)
        r = subprocess.run([args["PROGRAM"], setup], cwd=work, env=environment(work), capture_output=True)
        if r.returncode != 0:
            raise SystemExit(f"setup script failed ({r.returncode}):\n{r.stdout.decode()}{r.stderr.decode()}")


def run(args, work, script_text=None, options=(), logs=None):
    """Runs the script in `work`; returns (status, output, errors, write log rows, states)."""
    name = os.path.basename(args["SCRIPT"])
    script = os.path.join(work, name)
    if script_text is None:
        shutil.copyfile(args["SCRIPT"], script)
    else:
        with open(script, "w", encoding="utf-8", newline="") as f:
            f.write(script_text)
    command = [args["PROGRAM"], *options]
    log_base = logs or (work + ".log")
    write_log, states = log_base + ".writes", log_base + ".states"
    command += ["--write-log", write_log, "--states", states, script]
    r = subprocess.run(command, cwd=work, env=environment(work), capture_output=True, timeout=900)
    return (r.returncode, r.stdout.decode("utf-8", "replace"), r.stderr.decode("utf-8", "replace"),
            read_write_log(write_log), read_states(states))


def read_write_log(path):
    rows = []
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 4:
                    rows.append((int(parts[0]), parts[1], parts[2], int(parts[3])))
    return rows


def read_states(path):
    """[(line, {path: checksum or '-' or 'folder'})] in the order the driver wrote them."""
    states = []
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("line "):
                    states.append((int(line[5:]), {}))
                elif states and "\t" in line:
                    p, _, v = line.rpartition("\t")
                    states[-1][1][p] = v
    return states


def fnv1a(data):
    h = 14695981039346656037
    for b in data:
        h ^= b
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def tree(work):
    """({relative path: bytes}, {relative folder}) of the work folder, the harness's files left out."""
    files, folders = {}, set()
    for root, dirs, names in os.walk(work):
        rel_root = os.path.relpath(root, work)
        for d in dirs:
            p = os.path.normpath(os.path.join(rel_root, d)).replace(os.sep, "/")
            if os.path.islink(os.path.join(root, d)):
                continue
            folders.add(p)
        for n in names:
            p = os.path.normpath(os.path.join(rel_root, n)).replace(os.sep, "/")
            if HARNESS.match(p):
                continue
            full = os.path.join(root, n)
            if os.path.islink(full):
                continue
            with open(full, "rb") as f:
                files[p] = f.read()
    return files, folders


def empty_folders(files, folders):
    full = set()
    for p in files:
        parts = p.split("/")
        for i in range(1, len(parts)):
            full.add("/".join(parts[:i]))
    for d in folders:
        parts = d.split("/")
        for i in range(1, len(parts)):
            full.add("/".join(parts[:i]))
    return {d for d in folders if d not in full}


# ---------------------------------------------------------------------------------------------
# The script's lines


def split_words(line):
    words, i = [], 0
    while True:
        while i < len(line) and line[i] in " \t":
            i += 1
        if i >= len(line):
            return words
        word = ""
        if line[i] == '"':
            i += 1
            while i < len(line):
                if line[i] == '"':
                    if i + 1 < len(line) and line[i + 1] == '"':
                        word += '"'
                        i += 2
                        continue
                    i += 1
                    break
                word += line[i]
                i += 1
        else:
            while i < len(line) and line[i] not in " \t":
                word += line[i]
                i += 1
        words.append(word)


def quote(word):
    return '"' + word.replace('"', '""') + '"'


def script_lines(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return re.split(r"\r\n|\r|\n", text)


class Commands:
    """Names the command a script line belongs to: the last menu entry chosen (or click, key) at or
    before it."""

    def __init__(self, lines):
        self.lines = lines

    def __call__(self, number):
        for n in range(min(number, len(self.lines)), 0, -1):
            words = split_words(self.lines[n - 1])
            if words and words[0] in ("menu", "click", "dblclick", "key", "type", "mouse", "close", "start"):
                return f"line {n}: {' '.join(words)}"
        return "before any command"


def drive_folders(lines):
    drives = {}
    for line in lines:
        w = split_words(line)
        if len(w) == 3 and w[0] == "drive":
            drives[w[1].lower()] = w[2]
    return drives


def relative_of(path, drives):
    """A path as a command spelled it ("d:/corpus\\X.txt"), below the work folder, in lower case."""
    p = path.replace("\\", "/")
    m = re.match(r"^([A-Za-z]):/*(.*)$", p)
    if m and m.group(1).lower() in drives:
        p = os.path.normpath(os.path.join(drives[m.group(1).lower()], m.group(2))).replace(os.sep, "/")
    return re.sub(r"/+", "/", p).lower()


def writer_of(rows, drives, relative):
    """The script line whose command wrote `relative` last (write-log rows of the run)."""
    key = relative.lower()
    found = None
    for n, what, path, line in rows:
        p = relative_of(path, drives)
        if p == key or key.startswith(p + "/"):
            found = line
    return found


# Commands the sweeps have found breaking a rule and that are not mended yet, one row a sweep, script and
# command: known_findings.txt beside this file. A listed command's failures are printed as known and do not
# fail the sweep; a listed row that no longer fails does (the row must go), and so does any failure not
# listed, so the list can only shrink and no new command joins it unseen.
KNOWN_FINDINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_findings.txt")


def command_key(command):
    """A failing command as the list names it: its script line and action, without the full-disk point."""
    key = re.sub(r" \[write [^\]]*\]", "", command)
    return key.replace(", the run again with room", "").strip()


def known_findings(mode, script):
    rows = set()
    if os.path.exists(KNOWN_FINDINGS):
        with open(KNOWN_FINDINGS, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                fields = [x.strip() for x in line.split(" | ", 2)]  # a command may hold " | " (a prompt echoed)
                if len(fields) == 3 and fields[0] == mode and fields[1] == script:
                    rows.add(fields[2])
    return rows


class Report:
    """The failures of one sweep of one script; those of one command that say the same of many files
    of one folder are shown as one line naming the first files and the count."""

    def __init__(self, mode, script):
        self.mode, self.script, self.rows = mode, script, []

    def fail(self, command, file, what):
        self.rows.append((command, file or "-", what))

    def finish(self):
        known = known_findings(self.mode, self.script)
        met = {command_key(command) for command, _, _ in self.rows}
        groups = {}
        for command, file, what in self.rows:
            short = what if len(what) < 60 else what.split(":")[0]
            groups.setdefault((command, file.rpartition("/")[0], short), []).append((file, what))
        failed = False
        for (command, folder, short), rows in groups.items():
            listed = command_key(command) in known
            failed = failed or not listed
            head = f"sweep {self.mode}: {self.script}: " + ("known, not yet mended: " if listed else "")
            if len(rows) <= 2:
                for file, what in rows:
                    print(f"{head}{command}: {file}: {what}")
            else:
                names = ", ".join(f.rpartition("/")[2] for f, _ in rows[:3])
                print(f"{head}{command}: {folder}/ ({names} and {len(rows) - 3} more): {short}")
        # VD_SWEEP_KEYS=1 prints the rows known_findings.txt would take for this run's failures.
        if os.environ.get("VD_SWEEP_KEYS"):
            for key in sorted(met):
                print(f"known row: {self.mode} | {self.script} | {key}")
        for key in sorted(known - met):
            failed = True
            print(f"sweep {self.mode}: {self.script}: {key}: listed in known_findings.txt but no longer fails: "
                  f"remove its row")
        return 1 if failed else 0


def errors_in(output):
    return [l for l in output.splitlines() if "Erreur :" in l]


# ---------------------------------------------------------------------------------------------
# padded


def pads(i):
    return PADS[i % 3], PADS[(i + 1) % 3]


def pad_list_file(path, i):
    with open(path, "rb") as f:
        data = f.read()
    if b"\t" in data:
        return i, False
    try:
        # A file of ASCII alone is the user's Windows-1252 as much as UTF-8: kept in Windows-1252, so that
        # the pads do not turn it into a UTF-8 file whose end message counts the set.
        text = data.decode("utf-8")
        utf8 = any(b > 0x7F for b in data)
    except UnicodeDecodeError:
        text = data.decode("cp1252", "replace")
        utf8 = False
    out = []
    for piece in re.split(r"(\r\n|\r|\n)", text):
        if piece in ("\r\n", "\r", "\n") or piece == "":
            out.append(piece)
            continue
        left, right = pads(i)
        if not utf8:  # a Windows-1252 file has no narrow no-break space
            left, right = left.replace("\u202f", " "), right.replace("\u202f", "\u00a0")
        out.append(left + piece + right)
        i += 1
    with open(path, "wb") as f:
        f.write("".join(out).encode("utf-8" if utf8 else "cp1252"))
    return i, True


def resolve_in(work, drives, path):
    p = path.replace("\\", "/")
    m = re.match(r"^([A-Za-z]):/*(.*)$", p)
    if not m or m.group(1).lower() not in drives:
        return None
    here = os.path.normpath(os.path.join(work, drives[m.group(1).lower()]))
    for part in [x for x in m.group(2).split("/") if x]:
        if not os.path.isdir(here):
            return None
        match = [e for e in os.listdir(here) if e.lower() == part.lower()]
        if not match:
            return None
        here = os.path.join(here, sorted(match)[0])
    return here if os.path.isfile(here) else None


def padded_mode(args, report):
    work = args["WORK"]
    lines = script_lines(args["SCRIPT"])
    drives = drive_folders(lines)
    commands = Commands(lines)
    plain_work, padded_work = os.path.join(work, "plain"), os.path.join(work, "padded")
    shutil.rmtree(work, ignore_errors=True)
    prepare(args, plain_work)
    status, output, errors, rows, _ = run(args, plain_work)
    if status != 0:
        report.fail("the plain run", None, f"exit status {status}: {errors.strip()}")
        return
    dialogs = [l[len("FILE: "):].rpartition(" -> ")[0] for l in output.splitlines() if l.startswith("FILE: ")]
    prompts = [l[len("PROMPT: "):].split(" | ")[0] for l in output.splitlines() if l.startswith("PROMPT: ")]
    prepare(args, padded_work)
    before_padded, _ = tree(padded_work)
    new_lines, padded_files, count = [], set(), 0
    file_index = answer_index = 0
    # What is typed into one field by consecutive `type` lines is one text: its pads go before the first
    # and after the last of the run. A field the script edits by `select` is left as typed, since the
    # selection's offsets count its characters.
    actions = [split_words(l) for l in lines]
    actions = [w if w and not w[0].startswith("#") else None for w in actions]

    def next_action(i):
        for j in range(i + 1, len(actions)):
            if actions[j] is not None:
                return actions[j]
        return None

    def previous_action(i):
        for j in range(i - 1, -1, -1):
            if actions[j] is not None:
                return actions[j]
        return None

    def same_field(a, w):
        return a is not None and a[0] == "type" and a[1:-1] == w[1:-1]

    for number, line in enumerate(lines, 1):
        w = split_words(line)
        if not w or w[0].startswith("#"):
            new_lines.append(line)
            continue
        if w[0] == "answer" and len(w) == 2 and w[1] != "cancel":
            prompt = prompts[answer_index] if answer_index < len(prompts) else ""
            answer_index += 1
            if any(r.search(prompt) for r, _ in UNPADDED_PROMPTS):
                new_lines.append(line)
                continue
            left, right = pads(count)
            count += 1
            padded = left + w[1] + right
            new_lines.append(f"answer {quote(padded)}")
            continue
        if w[0] == "type" and len(w) in (4, 5) and (w[1], w[2]) not in UNPADDED_FIELDS:
            after = next_action(number - 1)
            first = not same_field(previous_action(number - 1), w)
            last = not same_field(after, w)
            if any(a is not None and a[0] == "select" and a[1:-2] == w[1:-1] for a in actions):
                new_lines.append(line)
                continue
            left, right = pads(count)
            count += 1
            padded = (left if first else "") + w[-1] + (right if last else "")
            new_lines.append(" ".join(quote(x) for x in w[:-1]) + " " + quote(padded))
            continue
        if w[0] == "file" and len(w) == 2:
            title = dialogs[file_index] if file_index < len(dialogs) else ""
            file_index += 1
            if w[1] != "cancel" and title in LIST_DIALOGS:
                native = resolve_in(padded_work, drives, w[1])
                if native:
                    rel = os.path.relpath(native, padded_work).replace(os.sep, "/")
                    if rel in before_padded and rel not in padded_files:
                        count, done = pad_list_file(native, count)
                        if done:
                            padded_files.add(rel)
        new_lines.append(line)
    # Lenient, so that a command the pads break does not hide the commands after it.
    status2, output2, errors2, rows2, _ = run(args, padded_work, "\n".join(new_lines), options=["--lenient"])
    if status2 != 0:
        report.fail("the padded run", None, f"exit status {status2}: {errors2.strip()}")
    # The output, but for blanks: a PROMPT line echoes the padded answer, and a message may quote
    # what was typed, pads and all.
    # A printed caret or selection of a field counts the pads typed into it.
    def blankless(text):
        if re.match(r"^(sel_start|sel_length)=\d+$", text):
            return "sel"
        return re.sub(r"[ \t\u00a0\u202f]", "", text)
    a, b = output.splitlines(), output2.splitlines()
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else "(nothing)"
        y = b[i] if i < len(b) else "(nothing)"
        if blankless(x) != blankless(y):
            last = next((l for l in reversed(a[:i]) if l.startswith(("PROMPT", "FILE"))), "")
            report.fail(f"output line {i + 1} (after {last[:100]!r})", None,
                        f"unpadded {x[:200]!r}, padded {y[:200]!r}")
            break
    plain_files, _ = tree(plain_work)
    padded_files_now, _ = tree(padded_work)
    for rel in sorted(set(plain_files) | set(padded_files_now)):
        if rel in padded_files:
            continue
        x, y = plain_files.get(rel), padded_files_now.get(rel)
        if x == y:
            continue
        line = writer_of(rows, drives, rel) or writer_of(rows2, drives, rel)
        command = commands(line) if line else "command unknown"
        if x is None:
            report.fail(command, rel, "written by the padded run only")
        elif y is None:
            report.fail(command, rel, "written by the unpadded run only")
        else:
            report.fail(command, rel, f"differs ({len(x)} bytes unpadded, {len(y)} padded): {first_difference(x, y)}")


def first_difference(x, y):
    xs, ys = x.split(b"\n"), y.split(b"\n")
    for i in range(max(len(xs), len(ys))):
        a = xs[i] if i < len(xs) else b"(nothing)"
        b = ys[i] if i < len(ys) else b"(nothing)"
        if a != b:
            return f"line {i + 1}: {a[:80].decode('cp1252', 'replace')!r} / {b[:80].decode('cp1252', 'replace')!r}"
    return "same lines"


# ---------------------------------------------------------------------------------------------
# twice


def may_change(rel):
    for pattern, _ in MAY_CHANGE:
        if re.search(pattern, rel, re.I):
            return True
    return False


def judge_second_run(report, commands, drives, first_output, status, output, errors, rows, what):
    """A run over the folders of an earlier one ends with exit 0 and no "Erreur :" but those the
    earlier run showed too (a script's own planted faults)."""
    if status != 0:
        report.fail(what, None, f"exit status {status}: {errors.strip()[:300]}")
    expected = set(errors_in(first_output))
    for line in errors_in(output):
        if line not in expected:
            report.fail(what, None, line[:300])


def twice_mode(args, report):
    work = args["WORK"]
    lines = script_lines(args["SCRIPT"])
    drives = drive_folders(lines)
    commands = Commands(lines)
    shutil.rmtree(work, ignore_errors=True)
    run_work = os.path.join(work, "run")
    prepare(args, run_work)
    before, _ = tree(run_work)
    status, output, errors, rows, _ = run(args, run_work, logs=os.path.join(work, "first"))
    if status != 0:
        report.fail("the first run", None, f"exit status {status}: {errors.strip()[:300]}")
        return
    after_first, _ = tree(run_work)
    status2, output2, errors2, rows2, _ = run(args, run_work, options=["--lenient"], logs=os.path.join(work, "second"))
    after_second, _ = tree(run_work)
    judge_second_run(report, commands, drives, output, status2, output2, errors2, rows2, "the second run")
    judge_files_kept(report, commands, drives, before, after_first, after_second, rows2)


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
# full disk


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
        last_command_output = after_full.splitlines()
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


def main():
    mode, args = parse_arguments(sys.argv)
    script = os.path.relpath(args["SCRIPT"], os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    report = Report(mode, script)
    {"padded": padded_mode, "twice": twice_mode, "full-disk": full_disk_mode}[mode](args, report)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
