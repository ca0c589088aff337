"""The ban of a second case rule, for check_house_rules.py. A word is lower-cased, upper-cased or tested for its
case only through the one fold: src/platform/letter_case.h (is_capital, is_small_letter, in_capital_range,
in_small_range, fold_capital, capital_of, fold_capitals) and src/toolkit/case_rules.h built on it
(MINUSCULISER, MINUSCULES_SANS_ACCENTS ...), so that Š, Ž, Ÿ fold wherever Œ does and one change of the rule
reaches every command. Outside those files, `case_by_codes` names each place of a product source that:
- uses the C library's case or letter functions, whatever their spelling (`<cctype>`, `<ctype.h>`,
  `<cwctype>`, `<strings.h>`, `tolower`, `std::toupper`, `::isupper`, `towlower`, `tolower_l`, `isalpha` ...,
  called or passed), or its comparisons without case (`strcasecmp`, `strncasecmp`, `strcasestr`,
  `_stricmp`, `wcscasecmp` ...): they read the locale, know nothing of Windows-1252 and are undefined on a
  byte from 0x80 in a signed char;
- does case arithmetic: a shift of 32 codes or the bit 0x20 set, cleared or flipped, however 32 is spelt (32,
  0x20, 040, 0b100000, '\\x20', '\\40'), on either side of + - | ^ & or their assignments, with or without ~
  (`c += 32`, `c - 32`, `c | 0x20`, `c & ~0x20`, `c & 0xDF`), and the blank ' ' on either side of - | ^ & or
  their assignments (`c ^ ' '`, `c & ~' '`; a blank added with + is a string's: `out += ' '`); and the
  distance of a letter to its other case (`'a' - 'A'`);
- writes a code of the letters Windows-1252 pairs outside Latin-1 (Š 138, Œ 140, Ž 142, š 154, œ 156, ž 158,
  Ÿ 159) as a number, or compares with an end of the Latin-1 letter ranges (< > <= >= with 192, 222, 223,
  224), the code spelt in decimal, hexadecimal (0x9C, 0xC0), octal (0234), binary or as a character escape
  ('\\x9c', '\\234').
A code in a comment or a string is none, and so is a 32 that is a factor or a shift (`32 * n`, `n >= 32`,
`x << 32 | y`). The files of `arithmetic_allowed` add 32 for another reason than case, and those of
`case_codes_allowed` use the codes of letters for another rule, each with its reason; keep both short. A row
of either that allows nothing its file does (`unused_allowances`: the file holds no place the row lets
pass, or is gone) is named too, so that a list of places allowed never outlives the places.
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
    "src/platform/text.h": "the bytes 0x80 to 0x9F, where Windows-1252 and Latin-1 part, mapped to code points",
    "src/platform/text.cpp": "UTF-8 read by code point: the block 0x80 to 0x9F and the Latin letters from U+00C0",
}

c_library = re.compile(r"#\s*include\s*<\s*(?:cctype|ctype\.h|cwctype|wctype\.h|strings\.h)\s*>"
                       r"|(?<![\w.>])(?:std\s*::\s*|::\s*)?_?(?:to|is|tow|isw)(?:upper|lower)(?:_l)?(?!\w)"
                       r"|(?<![\w.>])(?:std\s*::\s*|::\s*)?isw?(?:alpha|alnum)(?:_l)?(?!\w)"
                       r"|(?<![\w.>])(?:std\s*::\s*|::\s*)?_?(?:str|wcs|mbs)n?(?:case|i)(?:cmp|str)(?:_l)?(?!\w)")


def spelt(*codes):
    """A code of `codes` however a number or a character literal spells it: decimal, hexadecimal (its letters
    in either case), octal or binary, with a suffix or without, or a character escape ('\\x9c', '\\234')."""
    def hexadecimal(c):
        return "".join(f"[{d}{d.upper()}]" if d.isalpha() else d for d in f"{c:x}")
    numbers = "|".join(f"{c}|0[xX]0*{hexadecimal(c)}|0+{c:o}|0[bB]0*{c:b}" for c in codes)
    escapes = "|".join(f"'\\\\x0*{hexadecimal(c)}'|'\\\\0?{c:o}'" for c in codes)
    return rf"(?:(?<![\w.'])(?:{numbers})(?:[uUlLzZ]*)(?![\w.'])|{escapes})"


# 32 however it is spelt, not as a factor (`32 * n`).
thirty_two = rf"{spelt(32)}(?!\s*[*/])"
operator = r"(?:\+|-|\||\^|&)=?"
# The blank as an operand: + is left out, since it appends a blank to a string.
blank_operator = r"(?:-|\||\^|&)=?"
# Not after a shift (`x << 32 | y`) nor a factor (`8 * 32 + n`).
arithmetic = re.compile(rf"(?<![+\-&|<>=!*/%^])(?:{operator})\s*~?\s*(?:\(\s*)?{thirty_two}"
                        rf"|(?<![\w.'*/])(?<!<<|>>)(?<!<< |>> ){thirty_two}\s*(?:\)\s*)?(?:\+|-|\||\^|&)(?![+\-&|=])"
                        rf"|(?<![+\-&|<>=!*/%^])(?:{blank_operator})\s*~?\s*(?:\(\s*)?' '"
                        rf"|' '\s*(?:\)\s*)?(?:-|\||\^|&)(?![\-&|=>])"
                        rf"|&=?\s*{spelt(223)}")
letter_distance = re.compile(r"'([A-Za-z])'\s*-\s*'([A-Za-z])'")
arithmetic_allowed = {
    "src/toolkit/bucket_keys.cpp": "the bucket files on disk are named by their own fold (× and ß shift too)",
    "src/exploration/index/record_manifest.cpp": "the record's blocks of 32 bytes",
    "src/dictionaries/filtering.cpp": "the FILTRAGE codes are printable bytes counted from the blank, 32",
}
pair_codes = re.compile(spelt(138, 140, 142, 154, 156, 158, 159))
range_ends = re.compile(rf"[<>]=?\s*{spelt(192, 222, 223, 224)}")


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


def places(text, where):
    """The offsets of `text` (the source of the file `where`) that write a case rule of its own, each with
    the kind of its rule: "library", "arithmetic", "codes" (a code of a letter, a range's end), "distance";
    the places a row of `arithmetic_allowed` or `case_codes_allowed` lets pass included."""
    code = code_and_characters(text)
    found = [(m.start(), "library") for m in c_library.finditer(code)]
    found += [(m.start(), "arithmetic") for m in arithmetic.finditer(code)]
    found += [(m.start(), "codes") for pattern in (pair_codes, range_ends) for m in pattern.finditer(code)]
    found += [(m.start(), "distance") for m in letter_distance.finditer(code)
              if m.group(1) != m.group(2) and m.group(1).lower() == m.group(2).lower()]
    return found


def case_by_codes(text, where):
    """(offset, message) of each place of the source `text` of the file `where` that writes a case rule of its
    own, one a line."""
    if where in case_rules_home:
        return []
    code = code_and_characters(text)
    allowed = ({"arithmetic"} if where in arithmetic_allowed else set()) | \
              ({"codes"} if where in case_codes_allowed else set())
    first_of_line = {}
    for at, kind in places(text, where):
        if kind in allowed:
            continue
        line = code.count("\n", 0, at)
        first_of_line[line] = min(first_of_line.get(line, at), at)
    return [(at, "case by codes: lower-case, upper-case or test a letter's case through the one fold "
                 "(src/platform/letter_case.h, src/toolkit/case_rules.h: fold_capital, capital_of, is_capital, "
                 "in_capital_range, MINUSCULISER), never <cctype> or arithmetic on codes")
            for at in sorted(first_of_line.values())]


def unused_allowances(root, whole_tree):
    """(file, message) of each row of `arithmetic_allowed` and `case_codes_allowed` that lets nothing of its
    file pass: the file holds no place of the row's kind. A row whose file is gone is named only over
    `whole_tree` (the tree the rows describe; a fixture holds a few files of it)."""
    unused = []
    for rows, kind, what in ((arithmetic_allowed, "arithmetic", "arithmetic_allowed"),
                             (case_codes_allowed, "codes", "case_codes_allowed")):
        for where, reason in rows.items():
            path = root / where
            if not path.is_file():
                if whole_tree:
                    unused.append((where, f"case rule allowance unused: the row of {what} names a file that is "
                                          f"gone; take the row out of scripts/case_fold_rules.py"))
                continue
            if not any(k == kind for _, k in places(path.read_text(encoding="latin-1"), where)):
                unused.append((where, f"case rule allowance unused: the row of {what} lets pass what the file no "
                                      f"longer does ({reason}); take the row out of scripts/case_fold_rules.py"))
    return unused
