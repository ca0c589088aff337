#!/usr/bin/env python3
"""Rejects, in the product code, what one module alone may write, so that a format or a place changes in
one edit:
- a folder of the resource folder spelt in a string literal outside resource_paths (the places of
  kelmo_res are named once, in src/toolkit/formats/resource_paths.h, and the names of the files a caller puts
  in them are the caller's);
- a transparent hash or comparator (`is_transparent`) outside src/platform/text.h, which holds TextHash
  and CodeLess;
- a failure "... sans tabulation" outside the reader of TAB lines, src/toolkit/formats/tab_pair.cpp, so that a
  line without TAB has one message whichever command reads its file;
- a TAB cut by hand (`find('\\t')`, `rfind('\\t')` ...) with a failure within the next lines, outside the
  readers of src/toolkit/formats and the files of `hand_cuts_allowed`: a reader that cuts and refuses a
  line by itself gives its fault a message of its own; it calls the module of its file kind instead.
The folders of the resource folder are read from resource_paths.h itself. Usage: check_house_rules.py ROOT"""
import pathlib
import re
import sys

from source_scan import line_of, product_sources

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")


def home(name):
    """The one file of the tree named `name` below src/ (a module keeps its rule when it moves)."""
    found = sorted((root / "src").rglob(name))
    if len(found) != 1:
        sys.exit(f"{name}: {len(found)} file(s) of that name below src/, expected one")
    return found[0]


# Files that cut at a TAB by hand next to a failure for a reason other than reading a line format.
hand_cuts_allowed = {
    "src/tagging/segmentation/text_indexer.cpp": "refuses a tag that holds a TAB; it cuts no line",
    "src/tagging/review/review_reports.cpp": "the value's fields after checked_tab_pair, and a summary line's "
                                              "last field, both checked as a whole line",
    "src/corpus_tools/press_synopsis.cpp": "LIMITES.txt: a line without TAB names no title, it is skipped",
    "src/exploration/index/unit_record_tags.cpp": "the record's table of tags is the index's own file: any fault in "
                                             "it is the damaged-index message, as for the index's other files",
}

paths_header = home("resource_paths.h")
paths_source = paths_header.with_suffix(".cpp")
text_header = root / "src" / "platform" / "text.h"
tab_reader = home("tab_pair.cpp")
formats_folder = tab_reader.parent

# Comments first, so that quotes inside them are not taken for literals; then string literals.
token = re.compile(r'//[^\n]*|/\*.*?\*/|"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
escape = re.compile(r"\\(.)")
hand_tab_cut = re.compile(r"""\b(?:r?find|find_(?:first|last)_of)\(\s*'\\t'""")
failure_nearby = re.compile(r"\bthrow\b|\bFailure\s*[({]|\b\w*(?:fail|refuse)\w*\s*\(")
lines_after_cut = 5


def literals(text):
    for m in token.finditer(text):
        if m.group(1) is not None:
            yield m.start(), escape.sub(r"\1", m.group(1))


def code_without_comments(text):
    return token.sub(lambda m: m.group(0) if not m.group(0).startswith("/") else " " * len(m.group(0)), text)


def resource_folders():
    """Every folder below the resource folder that resource_paths.h names, and the resource folder."""
    folders = {"kelmo_res"}
    for _, value in literals(paths_header.read_text(encoding="latin-1")):
        parts = [p for p in re.split(r"[/\\]", value) if p]
        if value.startswith("/") and parts:
            if "." in parts[-1]:
                parts = parts[:-1]
            folders.update(parts)
    return folders


folders = resource_folders()
folders_any_case = {f.lower() for f in folders}
bad = []
for path in product_sources(root):
    text = path.read_text(encoding="latin-1")
    where = path.relative_to(root)
    if path not in (paths_header, paths_source):
        for at, value in literals(text):
            parts = re.split(r"[/\\]", value)
            # A component of a path (the resolver ignores case), or a literal that is one folder's
            # name alone, as spelt there (upper-case "DICO" and "COMP" are list markers, no folders).
            named = [p for p in parts if p.lower() in folders_any_case] if len(parts) > 1 else \
                [value] if value in folders else []
            if named:
                bad.append(f"{where}:{line_of(text, at)}: resource folder \"{named[0]}\" spelt outside "
                           f"resource_paths: use resource_file and a place of {paths_header.relative_to(root)}")
    if path != text_header:
        for m in re.finditer(r"\bis_transparent\b", code_without_comments(text)):
            bad.append(f"{where}:{line_of(text, m.start())}: transparent hash written outside "
                       f"src/platform/text.h: use TextHash")
    if path != tab_reader:
        for at, value in literals(text):
            if "sans tabulation" in value.lower():
                bad.append(f"{where}:{line_of(text, at)}: \"sans tabulation\" failure outside "
                           f"{tab_reader.relative_to(root)}: read the line with checked_tab_pair")
    if formats_folder not in path.parents and where.as_posix() not in hand_cuts_allowed:
        code = code_without_comments(text).split("\n")
        for n, line in enumerate(code):
            if hand_tab_cut.search(line) and any(failure_nearby.search(c) for c in code[n:n + lines_after_cut + 1]):
                bad.append(f"{where}:{n + 1}: TAB cut by hand next to a failure: read the line with the module "
                           f"of its file kind in {formats_folder.relative_to(root)} (checked_tab_pair, count_lines.h ...)")
for b in bad:
    print(b)
print(f"{len(bad)} house rule(s) broken" if bad else "house rules: ok")
sys.exit(1 if bad else 0)
