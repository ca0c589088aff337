"""The rules of the one reader of outside text, for check_house_rules.py: each function takes what it reads
of one product source (its code with comments and literals blanked, its string literals) and the source's
path from the top folder, and returns (offset, message) for each place that breaks its rule.
- `charset_by_hand`: the pieces of the rule that decides a file's set (source_charset, charset_of,
  utf8_census, CONVERTIR_UTF8_ANSI, without_byte_order_mark) called outside the one reader
  (src/toolkit/user_text.cpp, over src/toolkit/utf8_conversion.cpp) and the files of
  `charset_rule_allowed`: a reader that applies them itself decides its file otherwise (line by line, or
  keeping a byte-order mark) than every other reader. read_as_windows_1252, the rule over a whole
  file's bytes, is the one reader's own step and may be called on bytes read whole.
- `chosen_file_read_as_bytes`: a file chosen in the open-file dialog (the path a call of `open_file`
  gives, or of a function of the same file that returns what `open_file` gives) read by
  FileSystem::read_file, read_file_into or read_lines in the block that holds the choice: a file the user
  chooses is read by read_user_text or read_user_lines; a file the workbench wrote (a lexicon, a matrix,
  a projection, a tagged text) is named in `byte_reads_allowed` with its reason.
- `index_lines_by_hand`: a file that names the per-text index folder (a literal holding the folder
  LEXINDEX, or `lexindex_folder`) and reads files, but cuts no line with lexindex_line,
  lexindex_fields, for_each_index_line or for_each_partition_line: every reader of a per-text index file
  or a partition file cuts its lines there, so that a damaged line has one message; the files of
  `index_readers_allowed` read no such line themselves, each for its reason.
The three lists hold the places allowed, each with its reason; keep them short."""
import re

from source_scan import closing

# The rule that decides a file's set, and the files allowed to apply its pieces.
charset_rule_home = {"src/toolkit/utf8_conversion.h", "src/toolkit/utf8_conversion.cpp",
                     "src/toolkit/user_text.h", "src/toolkit/user_text.cpp"}
charset_rule_pieces = ("source_charset", "charset_of", "utf8_census", "CONVERTIR_UTF8_ANSI", "without_byte_order_mark")
raw_texts = "a file of raw texts is decided text by text, between two headers, as its segmentation reads it"
charset_rule_allowed = {
    "src/tagging/segmentation/segmenter.cpp": raw_texts,
    "src/tagging/segmentation/line_segmenter.cpp": raw_texts,
}

# Files that read a chosen file byte for byte, and why.
own_lexicons = "lexicons as the statistics window writes them (item TAB frequency), read as written"
projections = "a projection file that \"AFC\" wrote"
byte_reads_allowed = {
    "src/corpus_tools/file_tools_commands.cpp": "byte tools: the Cyrillic transliteration reads a single-byte code "
                                                "page, \"Gros fichiers sans lignes\" mends line ends and keeps every "
                                                "other byte, the long-line cutter rewrites a tagged text",
    "src/corpus_tools/import_commands.cpp": "the TEI import hands the bytes whole to import_tei_debates, which "
                                            "decides them by the one rule (read_as_windows_1252)",
    "src/corpus_tools/system_panel_commands.cpp": "\"LEFFF\" counts the bytes and line ends of the file as it is on disk",
    "src/dictionaries/filtering_commands.cpp": "a reference lexicon: " + own_lexicons,
    "src/statistics/collections/item_commands.cpp": own_lexicons,
    "src/statistics/collections/sequence_commands.cpp": own_lexicons,
    "src/statistics/analyses/afc_commands.cpp": "a matrix the statistics window wrote",
    "src/exploration/views/factor_map_commands.cpp": projections,
    "src/statistics/maps/planisphere_commands.cpp": projections,
    "src/statistics/maps/two_factor_commands.cpp": projections,
    "src/statistics/maps/planisphere_lighting.cpp": "a tagged text, the workbench's own",
    "src/statistics/analyses/analysis_commands.cpp": "lexicons, memos, matrices and rank lists the statistics "
                                                     "window writes, read as written",
    "src/statistics/analyses/angulation_commands.cpp": "projections, angulation and deviation files the statistics "
                                                       "window writes, and a list whose lines it only counts",
}

# Files that name the per-text index folder and read files but cut no index line themselves.
index_readers_allowed = {
    "src/statistics/collections/sequence_groups.cpp": "hands each index file whole to CUMULER_LEXIQUE_TEXTE "
                                                      "(lexicon_releve.cpp), which cuts it with for_each_index_line",
    "src/tagging/unknowns/unknown_detection.cpp": "searches each text's block for \"f=\" and a form, as a filter "
                                                  "before the tagged text is read; it cuts no line",
    "src/exploration/index/index_commands.cpp": "names the per-text folder for its freshness and the index's own "
                                                "folders; reads no index line",
    "src/exploration/index/page_grid.cpp": "names the exploration index's own LEXINDEX bucket in a failure",
}

byte_reads = re.compile(r"\b(read_file|read_file_into|read_lines)\s*\(")
index_line_readers = re.compile(r"\b(?:lexindex_line|lexindex_fields|for_each_index_line|for_each_partition_line)\s*\(")
per_text_folder = re.compile(r"(?<![A-Za-z0-9_])LEXINDEX(?![A-Za-z0-9_])")


def _block_end(bare, at):
    """The end of the innermost brace block holding `at` (the end of the text outside any)."""
    depth, i = 0, at - 1
    while i >= 0:
        if bare[i] == "}":
            depth += 1
        elif bare[i] == "{":
            if depth == 0:
                return closing(bare, i + 1)
            depth -= 1
        i -= 1
    return len(bare)


def charset_by_hand(bare, where):
    if where in charset_rule_home or where in charset_rule_allowed:
        return []
    pieces = "|".join(charset_rule_pieces)
    return [(m.start(), f"charset decided by hand ({m.group(1)}): read the file with read_user_text or "
                        f"read_user_lines (src/toolkit/user_text.h), which decide it whole and drop a leading "
                        f"byte-order mark") for m in re.finditer(rf"(?<![\w.])({pieces})\s*\(", bare)]


def chosen_file_read_as_bytes(bare, where):
    if where in byte_reads_allowed:
        return []
    # Functions of this file that hand on what the open-file dialog gives.
    choosers = {"open_file"}
    for m in re.finditer(r"std::optional<std::string>\s+(?:\w+::)*(\w+)\s*\(", bare):
        close = closing(bare, m.end())
        body_start = bare.find("{", close)
        if body_start != -1 and ";" not in bare[close:body_start] and \
                "open_file" in bare[body_start:closing(bare, body_start + 1)]:
            choosers.add(m.group(1))
    found = []
    call = "|".join(sorted(choosers))
    for m in re.finditer(rf"\b(\w+)\s*(?:=|\{{)\s*(?:[\w]+\s*(?:\.|->)\s*)*(?:{call})\s*\(", bare):
        name, end = m.group(1), _block_end(bare, m.start())
        for read in byte_reads.finditer(bare, m.end(), end):
            argument = bare[read.end():closing(bare, read.end()) - 1]
            if re.search(rf"(?<![\w.]){re.escape(name)}\b", argument):
                found.append((read.start(), f"chosen file read byte for byte ({read.group(1)} of {name}): read a file "
                                            f"the user chooses with read_user_text or read_user_lines "
                                            f"(src/toolkit/user_text.h); a file the workbench wrote goes in "
                                            f"byte_reads_allowed with its reason"))
    return found


def index_lines_by_hand(text_literals, bare, where):
    if where in index_readers_allowed:
        return []
    names_folder = any(per_text_folder.search(value) for _, value in text_literals) or \
        re.search(r"\blexindex_folder\b", bare)
    first_read = byte_reads.search(bare)
    if not names_folder or not first_read or index_line_readers.search(bare):
        return []
    return [(first_read.start(), "per-text index read without lexindex_line: cut its lines with lexindex_line, "
                                 "lexindex_fields, for_each_index_line or for_each_partition_line "
                                 "(src/toolkit/formats), or name the file in index_readers_allowed with its reason")]


def breaks(text_literals, bare, where):
    """(offset, message) of every place of one file, `where` from the top folder, that breaks the three rules:
    `text_literals` its string literals (offset, value), `bare` its code with comments and literals blanked."""
    return sorted(charset_by_hand(bare, where) + chosen_file_read_as_bytes(bare, where) +
                  index_lines_by_hand(text_literals, bare, where))
