"""The ban of a second case rule, for check_house_rules.py. A word is lower-cased, upper-cased or tested for its
case only through the one fold: src/platform/letter_case.h (is_capital, is_small_letter, in_capital_range,
in_small_range, fold_capital, capital_of) and src/toolkit/case_rules.h built on it (MINUSCULISER,
fold_typed_word ...), so that Š, Ž, Ÿ fold wherever Œ does and one change of the rule reaches every command.
Outside those files, `case_by_codes` names each place of a product source that:
- uses the C library's case or letter functions, whatever their spelling (`<cctype>`, `<ctype.h>`,
  `<cwctype>`, `tolower`, `std::toupper`, `::isupper`, `towlower`, `isalpha` ..., called or passed): they
  read the locale, know nothing of Windows-1252 and are undefined on a byte from 0x80 in a signed char;
- does case arithmetic: a shift of 32 codes or the bit 0x20 set, cleared or flipped, however 32 is spelt (32,
  0x20, 040, 0b100000, ' ', '\\x20'), on either side of + - | ^ & or their assignments, with or without ~
  (`c += 32`, `c - 32`, `c | 0x20`, `c & ~0x20`, `c ^ ' '`, `c & 0xDF`), and the distance of a letter to its
  other case (`'a' - 'A'`);
- writes a code of the letters Windows-1252 pairs outside Latin-1 (Š 138, Œ 140, Ž 142, š 154, œ 156, ž 158,
  Ÿ 159) as a number, or compares with an end of the Latin-1 letter ranges (192, 222, 223, 224).
A code in a comment or a string is none, and so is a 32 that is a factor or a shift (`32 * n`, `n >= 32`,
`x << 32 | y`). The files of `arithmetic_allowed` add 32 for another reason than case, and those of
`case_codes_allowed` use the codes of letters for another rule, each with its reason; keep both short.
What a case rule gives is guarded by the tests of the fold and by the commands' tests on Š, Ž, Ÿ; this ban
only keeps a second rule from being written where those tests would not look."""
import re

from source_scan import token

case_rules_home = {"src/platform/letter_case.h", "src/toolkit/case_rules.h", "src/toolkit/case_rules.cpp"}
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

c_library = re.compile(r"#\s*include\s*<\s*(?:cctype|ctype\.h|cwctype|wctype\.h)\s*>"
                       r"|(?<![\w.>])(?:std\s*::\s*|::\s*)?_?(?:to|is|tow|isw)(?:upper|lower)(?!\w)"
                       r"|(?<![\w.>])(?:std\s*::\s*|::\s*)?isw?(?:alpha|alnum)(?!\w)")
# 32 however it is spelt, not as a factor (`32 * n`).
thirty_two = r"(?:0[xX]0*20|0[bB]0*100000|0+40|32|'\\x0*20'|'\\0?40')(?:[uUlLzZ]*)(?![\w.'])(?!\s*[*/])"
operator = r"(?:\+|-|\||\^|&)=?"
# Not after a shift (`x << 32 | y`) nor a factor (`8 * 32 + n`).
arithmetic = re.compile(rf"(?<![+\-&|<>=!*/%^])(?:{operator})\s*~?\s*(?:\(\s*)?{thirty_two}"
                        rf"|(?<![\w.'*/])(?<!<<|>>)(?<!<< |>> ){thirty_two}\s*(?:\)\s*)?(?:\+|-|\||\^|&)(?![+\-&|=])"
                        r"|&=?\s*(?:0[xX]0*[dD][fF]|223)(?![\w.])")
letter_distance = re.compile(r"'([A-Za-z])'\s*-\s*'([A-Za-z])'")
arithmetic_allowed = {
    "src/toolkit/bucket_keys.cpp": "the bucket files on disk are named by their own fold (× and ß shift too)",
    "src/exploration/index/record_manifest.cpp": "the record's blocks of 32 bytes",
    "src/dictionaries/filtering.cpp": "the FILTRAGE codes are printable bytes counted from the blank, 32",
}
pair_codes = re.compile(r"(?<![\w.])(?:138|140|142|154|156|158|159)(?![\w.])")
range_ends = re.compile(r"[<>]=?\s*(?:192|222|223|224)(?![\w.])")


def code_and_characters(text):
    """`text` with its comments and the insides of its string literals blanked, its character literals kept,
    offsets kept: a character is an operand of case arithmetic (`c ^ ' '`, `'a' - 'A'`)."""
    def blank(m):
        s = m.group(0)
        if s.startswith("/"):
            return " " * len(s)
        if s.startswith("'"):
            return s
        return s[-1] + " " * (len(s) - 2) + s[-1]
    return token.sub(blank, text)


def case_by_codes(text, where):
    """(offset, message) of each place of the source `text` of the file `where` that writes a case rule of its
    own, one a line."""
    if where in case_rules_home:
        return []
    code = code_and_characters(text)
    patterns = [c_library] + ([arithmetic] if where not in arithmetic_allowed else [])
    if where not in case_codes_allowed:
        patterns += [pair_codes, range_ends]
    places = [m.start() for pattern in patterns for m in pattern.finditer(code)]
    places += [m.start() for m in letter_distance.finditer(code)
               if m.group(1) != m.group(2) and m.group(1).lower() == m.group(2).lower()]
    first_of_line = {}
    for at in places:
        line = code.count("\n", 0, at)
        first_of_line[line] = min(first_of_line.get(line, at), at)
    return [(at, "case by codes: lower-case, upper-case or test a letter's case through the one fold "
                 "(src/platform/letter_case.h, src/toolkit/case_rules.h: fold_capital, capital_of, is_capital, "
                 "in_capital_range, MINUSCULISER), never <cctype> or arithmetic on codes")
            for at in sorted(first_of_line.values())]
