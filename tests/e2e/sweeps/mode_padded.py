"""The padded sweep: every typed answer and text, and every line of a list or item file the script hands in
(the item column of a line "item TAB ..."), gets typed blanks at both ends; the run must write the same files
and print the same output but for the pads. What stays unpadded is the rows of sweep_rules.py."""

import os
import re
import shutil

from judge_files import first_difference, judge_rows_needed
from sweep_rules import (PADS, UNPADDED_DIALOGS, UNPADDED_FIELDS, UNPADDED_PROMPTS, Uses,
                         without_recorded_times)
from sweep_run import (Commands, command_key, drive_folders, prepare, quote, resolve_in, run, script_lines,
                       split_words, tree, writer_of)


def pads(i):
    return PADS[i % 3], PADS[(i + 1) % 3]


def reads_as_utf8(data):
    """The workbench's rule for a file the user brings: UTF-8 when it holds well-formed multi-byte sequences
    and fewer stray bytes than sequences."""
    sequences = stray = 0
    i = 0
    while i < len(data):
        b = data[i]
        if b < 0x80:
            i += 1
            continue
        size = 2 if 0xC2 <= b <= 0xDF else 3 if 0xE0 <= b <= 0xEF else 4 if 0xF0 <= b <= 0xF4 else 0
        try:
            if size and len(data[i:i + size]) == size:
                data[i:i + size].decode("utf-8")
                sequences += 1
                i += size
                continue
        except UnicodeDecodeError:
            pass
        stray += 1
        i += 1
    return sequences > 0 and stray < sequences


def utf16_order(data):
    """"utf-16-le" or "utf-16-be" for a file the workbench takes for UTF-16 (a byte-order mark, or one byte
    of each pair mostly NUL), None for any other."""
    if data.startswith(b"\xff\xfe"):
        return "utf-16-le"
    if data.startswith(b"\xfe\xff"):
        return "utf-16-be"
    units = len(data[:4096]) // 2
    first = sum(1 for u in range(units) if data[2 * u] == 0)
    second = sum(1 for u in range(units) if data[2 * u + 1] == 0)
    if units and second * 2 > units and first * 10 < units:
        return "utf-16-le"
    if units and first * 2 > units and second * 10 < units:
        return "utf-16-be"
    return None


def padded_text(data, i):
    """(the bytes of a list or item file with every line padded, the next pad number). The pads are a blank or
    a no-break space written in the file's own set, so that the file reads in the set it read in before and
    no character is replaced (a narrow no-break space is one Windows-1252 lacks); a file in UTF-16 is padded
    in UTF-16, mark and byte order kept."""
    order = utf16_order(data)
    if order:
        mark = data[:2] if data[:2] in (b"\xff\xfe", b"\xfe\xff") else b""
        text = data[len(mark):].decode(order, "surrogatepass").encode("utf-8", "surrogatepass")
        padded, i = padded_lines(text, i, [b" ", "\u00a0".encode("utf-8")])
        return mark + padded.decode("utf-8", "surrogatepass").encode(order, "surrogatepass"), i
    return padded_lines(data, i, [b" ", "\u00a0".encode("utf-8" if reads_as_utf8(data) else "cp1252")])


def padded_lines(data, i, file_pads):
    """(`data` with every line, or a table line's item column, between two of `file_pads`, the next pad
    number)."""
    out = []
    for piece in re.split(rb"(\r\n|\r|\n)", data):
        if piece in (b"\r\n", b"\r", b"\n", b""):
            out.append(piece)
            continue
        left, right = file_pads[i % 2], file_pads[(i + 1) % 2]
        item, tab, rest = piece.partition(b"\t")  # a table's item column alone
        out.append(left + item + right + tab + rest)
        i += 1
    return b"".join(out), i


def row_for(table, script, key, item):
    for row in table:
        if script in row.scripts and key in row.commands and (item is None or item in row.what):
            return row
    return None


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
    uses = {name: Uses(table, report.script) for name, table in
            (("prompt", UNPADDED_PROMPTS), ("dialog", UNPADDED_DIALOGS), ("field", UNPADDED_FIELDS))}
    actions = [split_words(l) for l in lines]
    actions = [w if w and not w[0].startswith("#") else None for w in actions]

    # The files handed in through the dialogs, as they were before the run: each is padded unless a row leaves
    # one of the dialogs it is chosen in as it is.
    to_pad, kept = {}, set()
    file_index = 0
    for number, w in enumerate(actions, 1):
        if w is None or w[0] != "file" or len(w) != 2:
            continue
        title = dialogs[file_index] if file_index < len(dialogs) else ""
        file_index += 1
        if w[1] == "cancel":
            continue
        native = resolve_in(padded_work, drives, w[1])
        rel = os.path.relpath(native, padded_work).replace(os.sep, "/") if native else None
        if rel not in before_padded:
            continue  # a file the run itself wrote before choosing it
        key = commands.key_after(number)
        row = row_for(UNPADDED_DIALOGS, report.script, key, title)
        if row:
            uses["dialog"].use(row, title)
            kept.add(rel)
        else:
            to_pad[rel] = native
    count = 0
    originals = {}
    for rel, native in sorted(to_pad.items()):
        if rel in kept:
            continue
        data = before_padded[rel]
        padded, count = padded_text(data, count)
        originals[rel] = (data, padded)
        with open(native, "wb") as f:
            f.write(padded)

    # What is typed into one field by consecutive `type` lines is one text: its pads go before the first
    # and after the last of the run. A field the script edits by `select` is left as typed, since the
    # selection's offsets count its characters.
    def neighbour(i, step):
        j = i + step
        while 0 <= j < len(actions):
            if actions[j] is not None:
                return actions[j]
            j += step
        return None

    def same_field(a, w):
        return a is not None and a[0] == "type" and a[1:-1] == w[1:-1]

    new_lines = []
    answer_index = 0
    for number, line in enumerate(lines, 1):
        w = actions[number - 1]
        if w is None:
            new_lines.append(line)
            continue
        if w[0] == "answer" and len(w) == 2:
            prompt = prompts[answer_index] if answer_index < len(prompts) else ""
            answer_index += 1
            if w[1] == "cancel":
                new_lines.append(line)
                continue
            row = row_for(UNPADDED_PROMPTS, report.script, commands.key_after(number), prompt)
            if row:
                uses["prompt"].use(row, prompt)
                new_lines.append(line)
                continue
            left, right = pads(count)
            count += 1
            new_lines.append(f"answer {quote(left + w[1] + right)}")
            continue
        if w[0] == "type" and len(w) in (4, 5):
            row = row_for(UNPADDED_FIELDS, report.script, command_key(w), None)
            if row:
                uses["field"].use(row, "")
                new_lines.append(line)
                continue
            if any(a is not None and a[0] == "select" and a[1:-2] == w[1:-1] for a in actions):
                new_lines.append(line)
                continue
            first = not same_field(neighbour(number - 1, -1), w)
            last = not same_field(neighbour(number - 1, 1), w)
            left, right = pads(count)
            count += 1
            padded = (left if first else "") + w[-1] + (right if last else "")
            new_lines.append(" ".join(quote(x) for x in w[:-1]) + " " + quote(padded))
            continue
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
    copies = {padded: data for data, padded in originals.values()}
    for rel in sorted(set(plain_files) | set(padded_files_now)):
        if rel in originals:
            continue
        x, y = plain_files.get(rel), padded_files_now.get(rel)
        if without_recorded_times(rel, x) == without_recorded_times(rel, y) or (y in copies and copies[y] == x):
            continue  # the same but for the times a mark records, or a file handed in, copied as it is
            continue
        line = writer_of(rows, drives, rel) or writer_of(rows2, drives, rel)
        command = commands(line) if line else "command unknown"
        if x is None:
            report.fail(command, rel, "written by the padded run only")
        elif y is None:
            report.fail(command, rel, "written by the unpadded run only")
        else:
            report.fail(command, rel, f"differs ({len(x)} bytes unpadded, {len(y)} padded): {first_difference(x, y)}")
    for name, use in uses.items():
        judge_rows_needed(report, use, f"padded run's {name}s")
