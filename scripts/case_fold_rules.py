"""The rule of the one case fold, for check_house_rules.py: a word is lower-cased, upper-cased or tested for
its case only through src/toolkit/case_rules.h (MINUSCULISER, fold_capital, capital_of, is_capital,
is_small_letter, in_capital_range, in_small_range), so that Š, Ž, Ÿ fold wherever Œ does and one change of
the rule reaches every command. `case_by_codes` names, in a product source outside the allowed files,
each place that writes the rule again with character codes: a code of the letters Windows-1252 pairs
outside Latin-1 (Š 138, Œ 140, Ž 142, š 154, œ 156, ž 158, Ÿ 159) as a number, a comparison with an end
of the Latin-1 letter ranges (192, 222, 223, 224), or a shift of 32 codes that ends an expression (`c +
32)`, `c - 32;`). The files of `case_codes_allowed` use such codes for another rule, each with its reason;
keep the list short."""
import re

case_rules_home = {"src/toolkit/case_rules.h", "src/toolkit/case_rules.cpp"}
case_codes_allowed = {
    "src/toolkit/bucket_keys.cpp": "the bucket files on disk are named by their own fold, and each letter has "
                                   "its base letter",
    "src/toolkit/ligatures.h": "how the tagged texts spell the ligatures œ and Œ",
    "src/tagging/unknowns/text_corrections.cpp": "spells a ligature œ or Œ of a correction as the texts do",
    "src/tagging/segmentation/token_record.cpp": "the segmenter's classes of characters, Š š Ž ž Ÿ letters",
    "src/tagging/segmentation/token_tagging.cpp": "a token is a word when it holds a letter or a code from 192",
    "src/tagging/segmentation/joining_rules.cpp": "œ, a small initial after a full stop beside in_small_range",
    "src/statistics/collections/item_selection.cpp": "an item opens with a letter or a code from 192",
    "src/corpus_tools/charset_conversions.cpp": "a table of a code page, by code",
    "src/platform/file_names.cpp": "file names compared as the file system compares them",
    "src/platform/path_chars.h": "ASCII letters of a path",
    "src/platform/controls/shortcut.cpp": "ASCII keys of a shortcut",
}

pair_codes = re.compile(r"(?<![\w.])(?:138|140|142|154|156|158|159)(?![\w.])")
range_ends = re.compile(r"[<>]=?\s*(?:192|222|223|224)(?![\w.])")
shift = re.compile(r"[+-]\s*32\s*[);:]")


def case_by_codes(bare, where):
    """(offset, message) of each place of `bare` (code with comments and literals blanked) of the file `where`
    that writes the case rule with codes."""
    if where in case_rules_home or where in case_codes_allowed:
        return []
    # One row a line, at the first place of the line that breaks the rule.
    first_of_line = {}
    for pattern in (pair_codes, range_ends, shift):
        for m in pattern.finditer(bare):
            line = bare.count("\n", 0, m.start())
            first_of_line[line] = min(first_of_line.get(line, m.start()), m.start())
    return [(at, "case by codes: lower-case, upper-case or test a letter's case through src/toolkit/case_rules.h "
                 "(MINUSCULISER, fold_capital, capital_of, is_capital, in_capital_range, in_small_range), or name "
                 "the file in case_codes_allowed (scripts/case_fold_rules.py) with its reason")
            for at in sorted(first_of_line.values())]
