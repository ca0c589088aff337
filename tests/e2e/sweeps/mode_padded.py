"""The padded sweep: every typed answer and text, and every line of a list the script hands in, gets typed
blanks at both ends; the run must write the same files and print the same output but for the pads."""

import os
import re
import shutil

from judge_files import first_difference
from sweep_rules import LIST_DIALOGS, PADS, UNPADDED_FIELDS, UNPADDED_PROMPTS, without_recorded_times
from sweep_run import Commands, drive_folders, prepare, quote, run, script_lines, split_words, tree, writer_of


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
        if without_recorded_times(rel, x) == without_recorded_times(rel, y):
            continue
        line = writer_of(rows, drives, rel) or writer_of(rows2, drives, rel)
        command = commands(line) if line else "command unknown"
        if x is None:
            report.fail(command, rel, "written by the padded run only")
        elif y is None:
            report.fail(command, rel, "written by the unpadded run only")
        else:
            report.fail(command, rel, f"differs ({len(x)} bytes unpadded, {len(y)} padded): {first_difference(x, y)}")
