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
- a message of the formats layer (a literal of two words or more of a module of src/toolkit/formats, such as
  "effectif illisible : " or "ligne de dictionnaire sans virgule") written outside that layer: the fault of
  a file kind is named by its module, whichever command reads the file, and the caller calls it;
- a TAB cut by hand outside the readers of src/toolkit/formats and the files of `hand_cuts_allowed`,
  whatever follows it: a search or a split at a TAB (`find('\\t')`, `rfind`, `find_first_of(" \\t")`,
  `std::find`, `getline(in, key, '\\t')`, `DECOUPER_CHAINE(line, "\\t", ...)` ...) or a comparison with one
  (a loop that stops at a TAB, a character compared with the code 9), the TAB spelt in any way and under
  any name (house_tab_cuts.py says which). A reader that cuts a line by itself gives its faults messages of
  its own, whether it refuses the line on the spot or returns a status that its caller refuses; it calls
  the module of its file kind instead (checked_tab_pair, count_lines.h ...);
- a name of our own that holds a French word (the words of the French novels' lexicon of resources/lists
  and the system's own words of scripts/system_words.txt, less English and `words_allowed`): a function in
  lower_snake case, a type, an enumerator, a named lambda (house_names.py finds them). Our names are
  English; the system's own names (scripts/system_names.txt, made by scripts/list_system_names.py),
  upper-case procedures and handlers keep theirs, and a type may carry one in UpperCamel among English
  words (`ReleveLexiqueInput`, the input of RELEVE_LEXIQUE). Fields and variables are left to review;
- a fuzz target, fuzz/targets/<name>.cpp, that fuzz/targets.cmake does not list: it would be neither built
  nor replayed;
- a reader of outside text past the one reader of user files, or of per-text index lines past lexindex_line
  (the rules and the places they allow are in outside_text_rules.py);
- a case rule written again with character codes, past the one fold of src/toolkit/case_rules.h (the rule
  and the places it allows are in case_fold_rules.py), and a row of those places that allows nothing.
The folders of the resource folder are read from resource_paths.h itself. Usage: check_house_rules.py ROOT"""
import pathlib
import re
import sys

from french_words import french_words, listed
from house_names import french_words_in, name_words, our_enumerators, our_function_names, our_lambda_names, \
    our_type_names
from house_tab_cuts import HeaderNames, hand_tab_cuts
from case_fold_rules import case_by_codes, unused_allowances
from outside_text_rules import breaks as outside_text_breaks
from source_scan import bare_code, code_without_comments, line_of, literals, product_sources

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
    "src/corpus_tools/europresse_export.cpp": "a TAB is a blank of the export's text; a line of it alone is empty",
    "src/corpus_tools/europresse_heading.cpp": "a TAB at the ends of a journal line is a blank of the export's text",
    "src/corpus_tools/separator_import.cpp": "the metadata table: " + table_rows,
    "src/dictionaries/inflection_tables.cpp": table_rows,
    "src/exploration/index/unit_record_tags.cpp": "the record's table of tags is the index's own file: any fault in "
                                             "it is the damaged-index message, as for the index's other files",
    "src/exploration/index/unit_record_places.cpp": "orders the record's tag lines, already proven whole by "
                                               "unit_record_tags.cpp, by category and code",
    "src/exploration/index/record_manifest.cpp": "the record's manifest (name, size, sums) is the index's own file: "
                                                "any fault in it is the damaged-index message",
    "src/exploration/index/index_tables.cpp": "the index's bucket and category files, read as a query first asks: " + table_rows,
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


# --- The formats layer's messages ----------------------------------------------------------------------------
def formats_messages():
    """The messages of the modules of the formats layer, each literal of theirs of two words or more: the
    text a fault of a file kind is given, whichever command reads the file. By their text with the blanks
    and ":" at their ends taken off, lower-cased -> the module's file."""
    messages = {}
    for path in sorted(formats_folder.iterdir()):
        if path.suffix in (".h", ".cpp"):
            for _, value in literals(path.read_text(encoding="latin-1")):
                if len(re.findall(r"[^\W\d_]{2,}", value)) >= 2 and " " in value.strip():
                    messages.setdefault(message_key(value), path.name)
    return messages


def message_key(value):
    return value.strip(" :").lower()


def formats_message_faults(text, messages):
    """(offset, message, module) of each literal of `text` that is a message of the formats layer, less the
    line without TAB, which its own rule names."""
    for at, value in literals(text):
        module = messages.get(message_key(value))
        if module and "sans tabulation" not in value.lower():
            yield at, value.strip(" :"), module


# --- Names ------------------------------------------------------------------------------------------------
def french_name_faults(text, french, system_names, system_runs):
    """(offset, kind, name, French words) of each name of ours in `text` that holds a French word. The
    system's own names keep theirs; a type may hold one in UpperCamel among English words (the input of
    RELEVE_LEXIQUE is `ReleveLexiqueInput`); `system_runs` are the system's names lower-cased."""
    bare = bare_code(text)
    found = []
    for kind, names in (("function", our_function_names), ("type", our_type_names),
                        ("enumerator", our_enumerators), ("lambda", our_lambda_names)):
        for at, name in names(bare):
            if name in system_names:
                continue
            words = name_words(name)
            runs = system_runs if kind == "type" else frozenset()
            if kind == "type" and "_".join(words) in system_runs:
                continue
            held = french_words_in(words, french, words_allowed, runs)
            if held:
                found.append((at, kind, name, held))
    return sorted(found)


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
system_runs = {n.lower() for n in system_names}
french = french_words(scripts.parent)
messages = formats_messages()
header_names = HeaderNames(root)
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
    if formats_folder not in path.parents:
        for at, message, module in formats_message_faults(text, messages):
            bad.append(f"{where}:{line_of(text, at)}: formats message \"{message}\" written outside "
                       f"{formats_folder.relative_to(root)}: the fault is {module}'s to name, call it")
    if formats_folder not in path.parents and where.as_posix() not in hand_cuts_allowed:
        for at in hand_tab_cuts(text, header_names.included(path, text)):
            bad.append(f"{where}:{line_of(text, at)}: TAB cut by hand: read the line with the module of its file "
                       f"kind in {formats_folder.relative_to(root)} (checked_tab_pair, count_lines.h ...)")
    for at, message in outside_text_breaks(list(literals(text)), bare_code(text), where.as_posix()):
        bad.append(f"{where}:{line_of(text, at)}: {message}")
    for at, message in case_by_codes(text, where.as_posix()):
        bad.append(f"{where}:{line_of(text, at)}: {message}")
    for at, kind, name, words in french_name_faults(text, french, system_names, system_runs):
        bad.append(f"{where}:{line_of(text, at)}: French {kind} name \"{name}\" ({', '.join(words)}): name "
                   f"it in English and add it to scripts/rename_names.py")
# The rows of the case ban describe this repository's tree: over it, a row whose file is gone is named too.
for where, message in unused_allowances(root, root.resolve() == scripts.parent):
    bad.append(f"{where}:1: {message}")
for path in unlisted_fuzz_targets():
    bad.append(f"{path.relative_to(root)}:1: fuzz target not listed in fuzz/targets.cmake: it is neither built "
               f"nor replayed")
for b in bad:
    print(b)
print(f"{len(bad)} house rule(s) broken" if bad else "house rules: ok")
sys.exit(1 if bad else 0)
