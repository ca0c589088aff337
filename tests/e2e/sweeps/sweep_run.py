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
