"""Running a script as its test does: the work folder, the driver, its write log and its states, and the
script's own lines (which command a line belongs to, which file a write names)."""

import os
import re
import shutil
import subprocess
import sys
import time

from sweep_rules import HARNESS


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
    command += ["--write-log", write_log, "--states", states, "--box-log", log_base + ".boxes", script]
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


def read_box_log(path):
    """[(script line, kind, text)] of every box, prompt and file dialog a run showed (the driver's
    --box-log), text as the output prints it."""
    boxes = []
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t", 2)
                if len(parts) == 3:
                    boxes.append((int(parts[0]), parts[1], parts[2]))
    return boxes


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


COMMAND_ACTIONS = ("menu", "click", "dblclick", "key", "type", "mouse", "close", "start")


def command_key(words):
    """A command as the exemption rows name it: its window and the last word of its line ("Form2
    &Segmentation", "Form1 Ctrl+I"), a control with its index ("Form2 CFR1_LOP(4)"), "Form2 close"."""
    action = words[0]
    if action == "start":
        return "start"
    if action == "close":
        return f"{words[1]} close"
    if action in ("menu", "key"):
        return f"{words[1]} {words[-1]}"
    indexed = {"click": 4, "dblclick": 4, "type": 5, "mouse": 8}[action]
    if len(words) == indexed:
        return f"{words[1]} {words[2]}({words[3]})"
    return f"{words[1]} {words[2]}"


class Commands:
    """Names the command a script line belongs to: the last menu entry chosen (or click, key) at or
    before it."""

    def __init__(self, lines):
        self.lines = lines
        self.words = [split_words(line) for line in lines]

    def __call__(self, number):
        n = self.line_at(number)
        return f"line {n}: {' '.join(self.words[n - 1])}" if n else "before any command"

    def line_at(self, number):
        for n in range(min(number, len(self.lines)), 0, -1):
            words = self.words[n - 1]
            if words and words[0] in COMMAND_ACTIONS:
                return n
        return None

    def key_at(self, number):
        """The key of the command a write made at line `number` belongs to."""
        n = self.line_at(number) if number else None
        return command_key(self.words[n - 1]) if n else None

    def key_after(self, number):
        """The key of the command that meets the answer or file of line `number`: the first command after it
        (a script queues its answers before the command that asks; typing into a field asks nothing)."""
        for n in range(number + 1, len(self.lines) + 1):
            words = self.words[n - 1]
            if words and words[0] in COMMAND_ACTIONS and words[0] != "type":
                return command_key(words)
        return None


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


_WRITERS = {}


def writer_of(rows, drives, relative):
    """The script line whose command wrote `relative` last (write-log rows of the run)."""
    if len(rows) < 64:  # a few rows are looked through; a run's whole log is indexed once
        found = None
        for n, what, path, line in rows:
            p = relative_of(path, drives)
            if p == relative.lower() or (what == "rename" and relative.lower().startswith(p + "/")):
                found = line
        return found
    cached = _WRITERS.get(id(rows))
    if cached is None or cached[0] is not rows or cached[1] != len(rows):
        # By path, the last write of each, and the folders renamed into place, which bring their files; a
        # folder made holds what others write into it.
        last, renames = {}, []
        for order, (n, what, path, line) in enumerate(rows):
            p = relative_of(path, drives)
            last[p] = (order, line)
            if what == "rename":
                renames.append((p, order, line))
        cached = _WRITERS[id(rows)] = (rows, len(rows), last, renames)
    key = relative.lower()
    found = cached[2].get(key, (-1, None))
    for p, order, line in cached[3]:
        if order > found[0] and key.startswith(p + "/"):
            found = (order, line)
    return found[1]


def resolve_in(work, drives, path):
    """The file of the work folder that `path`, as a script spells it ("d:/corpus/L.txt"), names, or None."""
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


def changed_at(states, relative):
    """The last script line after which the states show `relative` changed or removed."""
    found = None
    for line, changes in states or ():
        if relative in changes:
            found = line
    return found

