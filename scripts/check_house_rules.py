#!/usr/bin/env python3
"""Rejects, in the product code, what one module alone may write, so that a format or a place changes in
one edit, and names that break the naming rule:
- a folder of the resource folder spelt in a string literal outside resource_paths (the places of
  kelmo_res are named once, in src/toolkit/formats/resource_paths.h, and the names of the files a caller puts
  in them are the caller's);
- a transparent hash or comparator (`is_transparent`) outside src/platform/text.h, which holds TextHash
  and CodeLess;
- a failure "... sans tabulation" outside the reader of TAB lines, src/toolkit/formats/tab_pair.cpp, so that a
  line without TAB has one message whichever command reads its file;
- a TAB cut by hand outside the readers of src/toolkit/formats and the files of `hand_cuts_allowed`,
  whatever follows it: a search or a split at a TAB (`find('\\t')`, `rfind`, `find_first_of(" \\t")`,
  `std::find`, `getline(in, key, '\\t')`, `DECOUPER_CHAINE(line, "\\t", ...)` ...) or a comparison with one
  (a loop that stops at a TAB), the TAB spelt in any way (an escape, an octal or hexadecimal code,
  `char(9)`, a name the file or a header it includes gives one). A reader that cuts a line by itself gives
  its faults messages of its own, whether it refuses the line on the spot or returns a status that its
  caller refuses; it calls the module of its file kind instead (checked_tab_pair, count_lines.h ...);
- a function of our own, in lower_snake case, whose name holds a French word (the words of the French
  novels' lexicon of resources/lists and the system's own words of scripts/system_words.txt, less English
  and `words_allowed`): our names are English; the system's own names (scripts/system_names.txt, made by
  scripts/list_system_names.py), upper-case procedures and handlers keep theirs;
- a fuzz target, fuzz/targets/<name>.cpp, that fuzz/targets.cmake does not list: it would be neither built
  nor replayed;
- a reader of outside text past the one reader of user files, or of per-text index lines past lexindex_line
  (the rules and the places they allow are in outside_text_rules.py).
The folders of the resource folder are read from resource_paths.h itself. Usage: check_house_rules.py ROOT"""
import pathlib
import re
import sys

from french_words import french_words, listed
from outside_text_rules import breaks as outside_text_breaks
from source_scan import closing, line_of, product_sources

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
scripts = pathlib.Path(__file__).resolve().parent


def home(name):
    """The one file of the tree named `name` below src/ (a module keeps its rule when it moves)."""
    found = sorted((root / "src").rglob(name))
    if len(found) != 1:
        sys.exit(f"{name}: {len(found)} file(s) of that name below src/, expected one")
    return found[0]


# Files that search, split or compare at a TAB by hand for a reason other than cutting a line of a file
# of key and value. Each names its reason; a new cut in a file of this list passes, so keep it short.
table_rows = "rows of several TAB fields (a table, a matrix, coordinates) cut whole, each field the reader's own"
hand_cuts_allowed = {
    "src/platform/text.h": "trims blanks, a TAB among them",
    "src/tagging/segmentation/text_indexer.cpp": "refuses a tag that holds a TAB; it cuts no line",
    "src/tagging/segmentation/token_record.cpp": "the segmenter keeps each separator, a TAB among them",
    "src/tagging/review/review_reports.cpp": "the value's fields after checked_tab_pair, and a summary line's "
                                              "last field, both checked as a whole line",
    "src/tagging/autotag/compound_session.cpp": "checks that a line it will write holds no separator",
    "src/tagging/autotag/context_resources.cpp": table_rows,
    "src/tagging/unknowns/correction_suggestions.cpp": "MATRICE_CAR.txt: " + table_rows,
    "src/corpus_tools/press_synopsis.cpp": "LIMITES.txt: a line without TAB names no title, it is skipped",
    "src/corpus_tools/europresse_import.cpp": "a TAB is a blank of the export's text; a line of it alone is empty",
    "src/corpus_tools/separator_import.cpp": "the metadata table: " + table_rows,
    "src/dictionaries/inflection_tables.cpp": table_rows,
    "src/exploration/index/unit_record_tags.cpp": "the record's table of tags is the index's own file: any fault in "
                                             "it is the damaged-index message, as for the index's other files",
    "src/exploration/index/unit_record_places.cpp": "orders the record's tag lines, already proven whole by "
                                               "unit_record_tags.cpp, by category and code",
    "src/exploration/index/record_manifest.cpp": "the record's manifest (name, size, sums) is the index's own file: "
                                                "any fault in it is the damaged-index message",
    "src/exploration/index/open_corpus.cpp": "the index's category file: " + table_rows,
    "src/exploration/views/factor_map.cpp": "an item line of a map: " + table_rows,
    "src/exploration/views/double_click.cpp": "the line of a result pane under the caret, not a line of a file",
    "src/exploration/views/dictionary_tab.cpp": "finds an entry in the dictionary pane's text by the TAB before it",
    "src/statistics/analyses/afc_finalisation.cpp": "the results of the factor analysis: " + table_rows,
    "src/statistics/analyses/afc_launch.cpp": "a matrix: " + table_rows,
    "src/statistics/analyses/afc_projections.cpp": "coordinates and matrices: " + table_rows,
    "src/statistics/analyses/angulation.cpp": table_rows,
    "src/statistics/analyses/colour_files.cpp": table_rows,
    "src/statistics/analyses/spearman.cpp": table_rows,
    "src/statistics/collections/matrix_file.cpp": "a matrix: " + table_rows,
    "src/statistics/maps/planisphere_file.cpp": table_rows,
    "src/statistics/maps/planisphere_lighting.cpp": table_rows,
    "src/statistics/maps/two_factor_map.cpp": table_rows,
    "app/virdalon_script/script_lines.cpp": "a TAB is a blank of the script language",
    "app/virdalon_script/script_runner.cpp": "prints a TAB as an escape",
    "facmap/matrix_file.cpp": "facmap is built over the platform alone; the matrix is its own reader's",
}

# Words of our names that the French word lists hold but that name no French word here.
words_allowed = {
    "defi": "the system's file names DEFI_<n>.txt",
    "dico": "the resource folder's dictionaries, as the system names their folder (dico/sorven)",
    "labbe": "the name of a distance the workbench computes (\"Distance Labbé\")",
    "quant": "the system's file names <list>_QUANT.txt",
    "sel": "the rich-text control's selection, as its properties name it (SelStart, SelLength)",
    "releve": "the system's name of its counting commands (\"&Relevés\"), a term of the workbench",
    "etre": "the verb \"être\" that a tagging rule settles, a word of the data",
}

paths_header = home("resource_paths.h")
paths_source = paths_header.with_suffix(".cpp")
text_header = root / "src" / "platform" / "text.h"
tab_reader = home("tab_pair.cpp")
formats_folder = tab_reader.parent

# Comments first, so that quotes inside them are not taken for literals; then string and character literals.
token = re.compile(r'//[^\n]*|/\*.*?\*/|"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
escape = re.compile(r"\\(.)")


def literals(text):
    for m in token.finditer(text):
        if m.group(1) is not None:
            yield m.start(), escape.sub(r"\1", m.group(1))


def code_without_comments(text):
    return token.sub(lambda m: m.group(0) if not m.group(0).startswith("/") else " " * len(m.group(0)), text)


def bare_code(text):
    """`text` with its comments and the insides of its literals blanked, offsets kept: its structure alone."""
    def blank(m):
        s = m.group(0)
        return " " * len(s) if s.startswith("/") else s[0] + " " * (len(s) - 2) + s[-1]
    return token.sub(blank, text)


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


# --- TAB cuts -----------------------------------------------------------------------------------------
# A TAB as code spells it: a character literal (escape, octal or hexadecimal code, the character itself),
# a string literal of separators that holds one, or the character code 9 made a char.
tab_code = r"(?:\\t|\\x0*9(?![0-9a-fA-F])|\\0*11(?![0-7])|\\u0009|\t)"
tab_char = rf"'{tab_code}'"
tab_separators = rf'"(?:[^"\\\w\n]|\\[rnvf0 ]|{tab_code})*{tab_code}(?:[^"\\\w\n]|\\[rnvf0 ]|{tab_code})*"'
tab_number = r"(?:\b(?:char|static_cast\s*<\s*(?:unsigned\s+)?char\s*>)\s*[({]\s*(?:9|0x0*9|011)\s*[)}])"
tab_literal = rf"(?:{tab_char}|{tab_separators}|{tab_number})"
tab_literal_re = re.compile(tab_literal)
tab_declared_before = re.compile(r"\b([A-Za-z_]\w*)\s*(?:=|\{)\s*$")
# The code 9 itself as the character a search looks for: the argument it must be, by the function.
tab_number_alone = re.compile(r"(?<![\w.])(?:9|0x0*9|011)(?![\w.])")
searched_argument = {"memchr": 1, "strchr": 1, "strrchr": 1, "getline": 2, "find": 2, "count": 2}
member_searches = {"find", "rfind", "find_first_of", "find_last_of", "find_first_not_of", "find_last_not_of",
                   "contains", "starts_with", "ends_with", "count"}
# Calls that write or rewrite text with a TAB in it, or make a string of one: no cut.
not_cuts = {"push_back", "append", "emplace_back", "insert", "assign", "character", "write", "put", "resize",
            "fill", "replace", "string", "string_view", "QString", "text"}
keywords = {"if", "while", "for", "switch", "return", "case", "sizeof", "decltype", "catch", "throw", "new",
            "delete", "else", "do", "co_return", "co_await", "static_assert", "alignof", "noexcept", "requires"}
includes = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def tab_names(code):
    """The names that `code` gives a TAB (`constexpr char tab = '\\t';`, a parameter's default)."""
    names = set()
    for m in tab_literal_re.finditer(code):
        declared = tab_declared_before.search(code, max(0, m.start() - 80), m.start())
        if declared and re.match(r"\s*[;,)}]", code[m.end():m.end() + 20]):
            names.add(declared.group(1))
    return names


header_names = {}


def header_tab_names(text):
    """The TAB names of the headers below src/ that `text` includes."""
    names = set()
    for name in includes.findall(text):
        if name not in header_names:
            header = root / "src" / name
            header_names[name] = tab_names(code_without_comments(header.read_text(encoding="latin-1"))) \
                if header.is_file() else set()
        names |= header_names[name]
    return names


def callee_before(bare, at):
    """The name of the call whose opening parenthesis is at `at`, template arguments skipped; None when the
    parenthesis opens no call (a grouping, a cast's operand)."""
    i = at - 1
    while i >= 0 and bare[i].isspace():
        i -= 1
    if i >= 0 and bare[i] == ">":
        depth = 0
        while i >= 0:
            depth += bare[i] == ">"
            depth -= bare[i] == "<"
            i -= 1
            if depth == 0:
                break
        while i >= 0 and bare[i].isspace():
            i -= 1
    end = i + 1
    while i >= 0 and (bare[i].isalnum() or bare[i] == "_"):
        i -= 1
    name = bare[i + 1:end]
    return (i + 1, name) if name and not name[0].isdigit() else None


def innermost_call(bare, at):
    """(offset of the callee's name, its name, whether it is a member's, the argument `at` lies in, from 0)
    of the innermost call whose parentheses hold `at`; None when the innermost bracket is no call's."""
    depth, argument, i = 0, 0, at - 1
    while i >= 0:
        c = bare[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            argument += 1
        i -= 1
    if i < 0 or bare[i] != "(":
        return None
    callee = callee_before(bare, i)
    if not callee or callee[1] in keywords or callee[1].endswith("_cast"):
        return None
    before = bare[:callee[0]].rstrip()
    return callee[0], callee[1], before.endswith(".") or before.endswith("->"), argument


def hand_tab_cuts(text):
    """The offsets of the TAB cuts by hand of `text`: each call that a TAB is handed to (its innermost
    call), each comparison with a TAB, each search for the character code 9."""
    code = code_without_comments(text)
    bare = bare_code(text)
    names = tab_names(code) | header_tab_names(text)
    tab = re.compile(tab_literal if not names else rf"(?:{tab_literal}|\b(?:{'|'.join(map(re.escape, sorted(names)))})\b)")
    found = set()
    for m in tab.finditer(code):
        call = innermost_call(bare, m.start())
        if call and call[1] not in not_cuts:
            found.add(call[0])
    compared = rf"(?:[=!]=\s*(?:{tab.pattern})|(?:{tab.pattern})\s*[=!]=|\bcase\s+(?:{tab.pattern})\s*:)"
    found.update(m.start() for m in re.finditer(compared, code))
    for m in tab_number_alone.finditer(bare):
        if not (re.search(r"[(,]\s*$", bare[max(0, m.start() - 40):m.start()]) and re.match(r"\s*[,)]", bare[m.end():])):
            continue  # part of an argument, not the whole of one
        call = innermost_call(bare, m.start())
        if call and call[3] == (0 if call[2] and call[1] in member_searches else searched_argument.get(call[1])):
            found.add(call[0])
    return sorted(found)


# --- French names of ours -------------------------------------------------------------------------------
# A function declared or defined: a type (or `Class::`) before its name, then its parameters, then a body,
# the end of a declaration, or `= default` / `= delete` / `= 0`.
function_head = re.compile(r"(?:(\w+)|[>\]*&])\s+(?:[A-Za-z_]\w*::)*([a-z_][a-z0-9_]*)\s*\(")
function_tail = re.compile(r"\s*(?:const\s*)?(?:&{1,2}\s*)?(?:noexcept\s*(?:\([^()]*\))?\s*)?(?:override\s*)?"
                           r"(?:final\s*)?(?:->\s*[^{;]+?)?\s*(\{|;|=\s*(?:default|delete|0)\b)")
typed_parameter = re.compile(r"^\s*(?:const\s+)?[A-Za-z_][\w:<>,\s]*[\s*&]+[A-Za-z_]\w*\s*(?:=.*)?$", re.S)


def our_function_names(text):
    """(offset, name) of each lower_snake function that `text` declares or defines."""
    bare = bare_code(text)
    for m in function_head.finditer(bare):
        before, name = m.group(1), m.group(2)
        if before in keywords or name in keywords or name.endswith("_"):
            continue
        end = closing(bare, m.end())
        tail = function_tail.match(bare, end)
        if not tail:
            continue
        parameters = bare[m.end():end - 1]
        # A declaration ends like a variable made with parentheses (`std::string nom(texte);`): its
        # parameters tell them apart, each a type and a name.
        if tail.group(1) != "{" and parameters.strip() and \
                not all(typed_parameter.match(p) for p in re.split(r",(?![^<>]*>)", parameters)):
            continue
        yield m.start(2), name


def french_in(name, french):
    return [w for w in name.split("_") if w.isalpha() and w in french and w not in words_allowed]


# --- Fuzz targets -------------------------------------------------------------------------------------------
def unlisted_fuzz_targets():
    targets = root / "fuzz" / "targets"
    listing = root / "fuzz" / "targets.cmake"
    if not targets.is_dir():
        return []
    listed_targets = set()
    if listing.is_file():
        cmake = re.sub(r"#[^\n]*", "", listing.read_text())
        block = re.search(r"set\(\s*VD_FUZZ_TARGETS\b([^)]*)\)", cmake)
        listed_targets = set(block.group(1).split()) if block else set()
    return [path for path in sorted(targets.glob("*.cpp")) if path.stem not in listed_targets]


folders = resource_folders()
folders_any_case = {f.lower() for f in folders}
system_names = listed(scripts / "system_names.txt")
french = french_words(scripts.parent)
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
        for at in hand_tab_cuts(text):
            bad.append(f"{where}:{line_of(text, at)}: TAB cut by hand: read the line with the module of its file "
                       f"kind in {formats_folder.relative_to(root)} (checked_tab_pair, count_lines.h ...)")
    for at, message in outside_text_breaks(list(literals(text)), bare_code(text), where.as_posix()):
        bad.append(f"{where}:{line_of(text, at)}: {message}")
    for at, name in our_function_names(text):
        words = [] if name in system_names else french_in(name, french)
        if words:
            bad.append(f"{where}:{line_of(text, at)}: French function name \"{name}\" ({', '.join(words)}): name "
                       f"it in English and add it to scripts/rename_names.py")
for path in unlisted_fuzz_targets():
    bad.append(f"{path.relative_to(root)}:1: fuzz target not listed in fuzz/targets.cmake: it is neither built "
               f"nor replayed")
for b in bad:
    print(b)
print(f"{len(bad)} house rule(s) broken" if bad else "house rules: ok")
sys.exit(1 if bad else 0)
