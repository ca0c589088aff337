#!/usr/bin/env python3
"""Checks the press corpus's road (press_road_index.vds, then press_road.vds) against a reading of its
own of the exports: the articles, journals and dates, the raw texts byte for byte (the narrow no-break
space and the characters Windows-1252 lacks left out) under names that agree with their headers, the
question marks of the tagged texts, the query's count, the lexicon, the macro-distribution's matrix,
the correspondence analysis's chi-square and eigenvalues, and the journal of every XML export file.
The exports hold journal lines with no-break spaces, narrow no-break spaces, "/" and ":", a letter
Windows-1252 lacks, words that begin with "Ö" and "Š", a title too long for a file name over three days,
an LF export with one CR LF line, a UTF-8 export holding one byte typed in Windows-1252, and a UTF-8
export joined to a longer Windows-1252 one (each article read in the set of its own bytes), whose dates
hold no-break spaces and whose words soft hyphens and line and paragraph separators.

    check_results.py WORK_FOLDER EXPECTED_OUTPUT
"""
import collections
import glob
import os
import re
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from road_checks import RoadChecks, lines_of, read_cp1252  # noqa: E402

work, expected_output = sys.argv[1:3]
corpus = os.path.join(work, "d", "PRESSE")
checks = RoadChecks(corpus)
check, single = checks.check, checks.single


# Letters with no decomposition to a base letter, the Unicode hyphens and the minus sign, the Unicode
# blanks.
STAND_INS = {"ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "ı": "i", "\u2010": "-", "\u2011": "-", "\u2212": "-",
             **{chr(c): " " for c in [*range(0x2000, 0x200B), 0x202F, 0x205F, 0x3000, 0x2028, 0x2029]}}


def stand_in(c):
    """What the import writes for a character: itself when Windows-1252 has it; else its base letter, the
    letters of a ligature, "-" for a hyphen or the minus sign, a blank for a Unicode blank; else nothing."""
    if c.encode("cp1252", errors="ignore"):
        return c
    if c in STAND_INS:
        return STAND_INS[c]
    letters = "".join(x for x in unicodedata.normalize("NFKD", c) if not unicodedata.combining(x))
    return letters if letters.isalpha() and letters.encode("cp1252", errors="ignore") == letters.encode("cp1252", errors="replace") else ""


def as_cp1252(text):
    """The text as the import keeps it."""
    return "".join(stand_in(c) for c in text)


# --- The exports, read here: an article ends at a line that begins with "*/"; the first article of a
# file follows the export's title line, each later one the rest of the notice line and an identifier
# line; then come the journal line, the date line and the body. Every line feed ends a line.
MONTHS = ["janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
          "novembre", "décembre"]
Article = collections.namedtuple("Article", "journal date body")


def journal_of(line):
    """The journal of a journal line (as the import keeps it: a narrow no-break space is a blank): up to
    its first ",", blanks and no-break spaces at its ends dropped, the others and "/", "\\" and ":"
    written "_", as a file name may hold it."""
    journal = as_cp1252(line).split(",")[0].strip(" \t\u00a0")
    return re.sub(r"[ \u00a0/\\:\t]", "_", journal)


def census(raw):
    """The well-formed UTF-8 sequences beyond ASCII of some bytes, and their stray bytes (that begin none)."""
    escaped = raw.decode("utf-8", errors="surrogateescape")
    stray = sum(1 for c in escaped if 0xDC80 <= ord(c) <= 0xDCFF)
    return sum(1 for c in escaped if ord(c) >= 0x80) - stray, stray


def is_utf8(sequences, stray):
    """The one rule: UTF-8 when the bytes hold sequences and fewer stray bytes than sequences."""
    return sequences > 0 and stray < sequences


def latin_letter(c):
    o = ord(c)
    return c.isascii() and c.isalpha() or 0xC0 <= o <= 0x24F and o not in (0xD7, 0xF7) or 0x1E00 <= o <= 0x1EFF


def capital(c):
    """A capital of Windows-1252."""
    return c.isupper() and bool(c.encode("cp1252", errors="ignore"))


def from_utf8(raw):
    """UTF-8 bytes as the import reads them: each stray byte its Windows-1252 character, a soft hyphen
    between two letters left out unless a capital follows a small letter (a stray byte AD kept)."""
    escaped = raw.decode("utf-8", errors="surrogateescape")
    chars = [bytes([ord(c) - 0xDC00]).decode("cp1252") if 0xDC80 <= ord(c) <= 0xDCFF else c for c in escaped]
    out = []
    for i, c in enumerate(chars):
        soft = escaped[i] == "\u00ad"
        if soft and out and i + 1 < len(chars) and latin_letter(out[-1]) and latin_letter(chars[i + 1]) \
                and (not capital(chars[i + 1]) or capital(out[-1])):
            continue
        out.append(c)
    text = "".join(out)
    return text[1:] if text.startswith("\ufeff") else text


def read_export(raw):
    """An export's text read whole as the readers of files read it, whether it is read as UTF-8, and its
    stray bytes."""
    sequences, stray = census(raw)
    if is_utf8(sequences, stray):
        return from_utf8(raw), True, stray
    return raw.decode("cp1252"), False, 0


def export_articles(raw):
    """An export's articles as the import reads them, each in the set of its own bytes: past the notice of
    the separator line that opens it, UTF-8 or Windows-1252 by the one rule, and in the set of the whole
    file when they hold no sequence. Gives for each its text (from the rest of the notice's line), whether
    it was read as UTF-8 and its census."""
    raw = raw.replace(b"\r\n", b"\n")
    whole = "utf8" if is_utf8(*census(raw)) else "cp1252"
    found = []
    for j, piece in enumerate(raw.split(b"\n*/")[:-1]):
        if j > 0 and b"conventions." in piece:
            piece = piece[piece.index(b"conventions.") + len(b"conventions."):]
        sequences, stray = census(piece)
        utf8 = is_utf8(sequences, stray) if sequences else whole == "utf8" and stray > 0
        found.append((from_utf8(piece) if utf8 else piece.decode("cp1252"), utf8, sequences, stray))
    return found


def journal_part(journal):
    """The journal's part of its raw texts' names: the journal, or, when it would leave no room for
    "_yyyy_mm_dd.txt" in 235 bytes of UTF-8, its beginning of 203 bytes in whole characters, "~" and the
    FNV-1a hash (64 bits) of the journal as the disk compares names (letter case folded)."""
    if len(journal.encode("utf-8")) + 15 <= 235:
        return journal
    cut, size = "", 0
    for c in journal:
        size += len(c.encode("utf-8"))
        if size > 203:
            break
        cut += c
    h = 14695981039346656037
    for b in journal.lower().encode("cp1252"):
        h = ((h ^ b) * 1099511628211) % 2**64
    return f"{cut}~{h:016x}"


articles = []
question_marks = 0
# The import's log names each export read in Windows-1252 and counts the characters of a UTF-8 export
# that Windows-1252 lacks: replaced by a stand-in, or dropped.
expected_log = ""
mixed_exports = 0
changed_words = set()  # the words that hold a letter Windows-1252 lacks, as the import writes them


def agreed(n, word):
    return f"{n} {word}" + ("s" if n > 1 else "")


def runs(numbers):
    """Article numbers as the log says them: "3 à 5, 8", two in a row "3, 4"."""
    said, i = [], 0
    while i < len(numbers):
        last = i
        while last + 1 < len(numbers) and numbers[last + 1] == numbers[last] + 1:
            last += 1
        said.append(str(numbers[i]) + ("" if last == i else (", " if last == i + 1 else " à ") + str(numbers[last])))
        i = last + 1
    return ", ".join(said)


for path in sorted(glob.glob(os.path.join(corpus, "ARCHIVE", "*", "*.txt"))):
    name = os.path.relpath(path, corpus).replace(os.sep, "/")
    with open(path, "rb") as f:
        raw = f.read()
    check(b"\r" not in raw.replace(b"\r\n", b""), f"{path}: a lone CR")
    text = raw.decode("cp1252", errors="replace")
    mixed_exports += "\r\n" in text and "\n" in text.replace("\r\n", "")
    if name.startswith("ARCHIVE/1/"):
        check(b"\r" not in raw and "\u202f".encode() in raw, f"{path}: an export with LF line ends and narrow spaces")
    in_windows_1252, utf8_articles, sequences_kept = [], 0, 0
    lacking, stray = [], 0
    for j, (piece, utf8, sequences, strays) in enumerate(export_articles(raw)):
        lines = piece.split("\n")[1 if j > 0 else 0:]  # a later article: past the notice line
        lines = [line for line in lines if line.strip()][1:]  # past the export's title, or the identifier
        journal_line, date_line, body = lines[0], lines[1], lines[2:]
        day, month, year = date_line.split(",")[1].split()[1:4]  # blanks and no-break spaces alike
        day = day[:-2] if day.endswith("er") else day
        date = f"{year}_{MONTHS.index(month) + 1:02d}_{int(day):02d}"
        articles.append(Article(journal_of(journal_line), date, [as_cp1252(line) for line in body]))
        if utf8:
            utf8_articles += 1
            lacking += [c for c in piece if not c.encode("cp1252", errors="ignore")]
            stray += strays
        elif sequences or strays:
            in_windows_1252.append(len(articles))
            sequences_kept += sequences
        question_marks += sum(line.count("?") for line in body)
        # A journal line's letters go to a header, not to a form: only the bodies' words are looked for.
        changed_words.update(as_cp1252(w) for line in body for w in re.findall(r"\w+", line)
                             if any(not c.encode("cp1252", errors="ignore") for c in w))
    # The log: the articles read in Windows-1252 (all of the export's, or which), the UTF-8 sequences they
    # hold; what the UTF-8 ones lost or held as stray bytes.
    if in_windows_1252:
        said = "lu en Windows-1252" if not utf8_articles else (
            f"article{'s' if len(in_windows_1252) > 1 else ''} {runs(in_windows_1252)} "
            f"{'lus' if len(in_windows_1252) > 1 else 'lu'} en Windows-1252")
        if sequences_kept:
            said += f" ; {agreed(sequences_kept, 'séquence')} UTF-8 valide{'s' if sequences_kept > 1 else ''} " \
                    f"lue{'s' if sequences_kept > 1 else ''} en Windows-1252"
        expected_log += f"{name}\t{said}\r\n"
    replaced = sum(1 for c in lacking if stand_in(c))
    said = []
    if lacking:
        said.append(f"caractères absents de Windows-1252 : {agreed(replaced, 'remplacé')}, "
                    f"{agreed(len(lacking) - replaced, 'supprimé')}")
    if stray:
        said.append(f"{agreed(stray, 'octet')} hors UTF-8 {'lus' if stray > 1 else 'lu'} en Windows-1252")
    if said:
        expected_log += f"{name}\t{' ; '.join(said)}\r\n"
check(len(articles) == 27, f"27 articles expected in the exports, found {len(articles)}")
check(mixed_exports == 1, "one export with CR LF and LF line ends expected")
check(len(os.listdir(os.path.join(corpus, "ARTICLES"))) == len(articles), "one article file an article")
log = read_cp1252(os.path.join(corpus, "CONTROLE_PREMIERE_LIGNE.txt"))
check(log == expected_log, f"the import's log {log!r}, expected {expected_log!r}")

# Raw texts: one per journal and day, its articles in order, each opened by its header; the file's name
# begins with its headers' journal, or that journal cut and hashed when too long.
expected_raw = collections.OrderedDict()
for a in articles:
    text = expected_raw.get((a.journal, a.date))
    text = "" if text is None else text + "\r\n"
    text += f"<VRDN_ATTR JOURNAL={a.journal} DATE={a.date} >\r\n" + "".join(line + "\r\n" for line in a.body)
    expected_raw[(a.journal, a.date)] = text
name_of = {(j, d): f"{journal_part(j)}_{d}" for j, d in expected_raw}
names = sorted(name_of.values())
check(lines_of(os.path.join(corpus, "REPERTOIRE.txt")) == names, f"the list does not name {names}")
for (journal, date), text in expected_raw.items():
    path = os.path.join(corpus, "ARCHIVE_BRUT", name_of[(journal, date)] + ".txt")
    check(os.path.isfile(path) and read_cp1252(path) == text, f"raw text {name_of[(journal, date)]} differs")
journals = sorted({a.journal for a in articles})
long_title = max(journals, key=len)
check(journals == sorted(["Le_Figaro", "Le_Monde", "Libération", "L’Humanité", "AFP___Infos___Régions", as_cp1252("Adevărul"),
                          "Le_Parisien", "Östra_Šport", long_title]) and journal_part(long_title) != long_title,
      f"journals {journals}")
# The UTF-8 export with one byte typed in Windows-1252 is read as UTF-8: its dates in "août" are read,
# and its byte is the letter it stands for.
check({a.date for a in articles if a.journal in ("Le_Parisien", "Östra_Šport")} == {"2012_08_07", "2012_08_08"},
      "the dates in août of the UTF-8 export with a stray byte")
check(any("Le marché ouvre à 9 heures" in line for a in articles for line in a.body), "the stray byte's letter")
check(len({d for j, d in expected_raw if j == long_title}) == 3, "the long title over three days")
# The UTF-8 export joined to a Windows-1252 one: its journals and its dates, whose words no-break spaces
# part, are read.
check({(a.journal, a.date) for a in articles if a.journal in ("Libération", "L’Humanité") and a.date.startswith("2012_10")}
      == {("Libération", "2012_10_01"), ("L’Humanité", "2012_10_02")}, "the joined UTF-8 export's journals and dates")

def forms_of(text, kind):
    """The forms (f=) of the tags of a kind ("M" words, "PC" signs) of a tagged text."""
    return [m.group(1) for tag in re.findall(rf"<{kind} [^>]*>", text) for m in [re.search(r" f=([^ >]*)", tag)] if m]


def words_of(text):
    """The lower-cased forms of the word tags of a tagged text."""
    return [form.lower() for form in forms_of(text, "M")]


# Tagged texts: as many "?" signs as the articles hold question marks, no form holding one, and the
# numbers written with narrow no-break spaces cut where the space stands, as with a blank.
tagged_paths = {name: os.path.join(corpus, "SORVEN_TT", name + ".txt") for name in names}
check(all(os.path.isfile(path) for path in tagged_paths.values()), "a raw text has no tagged text")
tagged = {name: read_cp1252(path) if os.path.isfile(path) else "" for name, path in tagged_paths.items()}
signs = sum(forms_of(text, "PC").count("?") for text in tagged.values())
check(signs == question_marks, f"{signs} question-mark signs in the tagged texts, {question_marks} in the articles")
check(not any("?" in form for text in tagged.values() for form in forms_of(text, "M")), "a form holds a question mark")
all_numbers = {form for text in tagged.values() for form in forms_of(text, "M") if form.isdigit()}
for number in ("12 000", "1 500", "2 300", "3 000 000"):
    check(number.replace(" ", "") not in all_numbers and set(number.split()) <= all_numbers,
          f"the number {number} is not cut at its narrow no-break spaces")
# A word holding a letter Windows-1252 lacks is one form, written with its base letters ("Erdogan").
all_forms = {form for text in tagged.values() for form in forms_of(text, "M")}
check(changed_words and changed_words <= all_forms, f"words not kept whole: {sorted(changed_words - all_forms)}")
check(len(lines_of(os.path.join(corpus, "REPERTOIRE_VRDN_INDEX", "LONPARTS_M.txt"))) == len(articles),
      "LONPARTS_M.txt: one line an article (a document of a raw text) expected")




def counted(form):
    """Whether the lexicon counts a form: numbers, signs and post-clitics ("-il") stand apart."""
    return re.search(r"[^\W\d_]", form) is not None and not form.startswith("-")


per_journal = collections.defaultdict(collections.Counter)
for (journal, date) in expected_raw:
    per_journal[journal].update(words_of(tagged[name_of[(journal, date)]]))
all_words = sum(per_journal.values(), collections.Counter())

with open(expected_output, encoding="utf-8") as f:
    output = f.read()

# The query "maire": the count the query box shows is the articles' count of the word.
maire = sum(len(re.findall(r"(?<![\w'’-])maire(?![\w'’-])", line.lower())) for a in articles for line in a.body)
shown = re.search(r"(\d+) occurrence\(s\), ainsi r", output)
check(shown is not None and int(shown.group(1)) == maire == all_words["maire"],
      f"query maire shows {shown and shown.group(1)}, the articles hold {maire}, the tags {all_words['maire']}")

# "internationale", written with soft hyphens in the UTF-8 export, is one word, found as often as the
# articles write it.
internationale = sum(len(re.findall(r"(?<![\w-])internationale(?![\w'’-])", line.lower()))
                     for a in articles for line in a.body)
check(internationale == 7 == all_words["internationale"],
      f"internationale: {internationale} in the articles, {all_words['internationale']} in the tags, 7 written")
# A soft hyphen before a capital that follows a small letter stands for a hyphen between two names.
check(any("Jean\u00adBaptiste" in line for a in articles for line in a.body) and "jean-baptiste" in all_words,
      "Jean-Baptiste, a soft hyphen between two names")

# Lexicon: each form's count is its count in the tagged texts, N their sum, shown and in its memo.
lexicon = {}
for line in lines_of(single("LEXIQUES/FORMES_MIN_*.txt")):
    form, count = line.split("\t")[:2]
    lexicon[form] = int(count)
total = sum(count for form, count in all_words.items() if counted(form))
check(sum(lexicon.values()) == total, f"lexicon N {sum(lexicon.values())}, {total} word tags counted")
for form, count in lexicon.items():
    check(all_words[form] == count, f"lexicon {form} {count}, {all_words[form]} in the tagged texts")
check(f'"N = {total} occurrences."' in output, "the lexicon's result box does not show its N")
check(lines_of(single("LEXIQUES/MEMO_*.txt"))[0] == f"N = {total}", "the memo's N")

# Macro-distribution by JOURNAL, over an item file saved in UTF-8: a column per journal, each cell the
# count of its item in that journal's articles (an item with "œ" counts the form the texts spell "oe");
# LONPARTS the words of each journal.
with open(os.path.join(corpus, "items.txt"), "rb") as f:
    items_text, items_in_utf8, _ = read_export(f.read())
check(items_in_utf8, "the item file is read as UTF-8")
items = [line.split("\t")[0] for line in items_text.split("\r\n") if line]
matrix = [line.split("\t") for line in lines_of(single("AFC_MACRO/*/MACRO_BRUT.txt"))]
check(matrix[0][1:] == journals, f"matrix columns {matrix[0][1:]}")
check([row[0] for row in matrix[1:]] == items, "matrix rows differ from the items")
for row in matrix[1:]:
    for journal, cell in zip(journals, row[1:]):
        check(int(cell) == per_journal[journal][row[0].replace("œ", "oe")], f"{row[0]} in {journal}: {cell}")
lonparts = dict(line.split("\t") for line in lines_of(single("AFC_MACRO/*/LONPARTS.txt")))
for journal in journals:
    words = sum(count for form, count in per_journal[journal].items() if counted(form))
    check(int(lonparts.get(journal, -1)) == words, f"LONPARTS {journal} {lonparts.get(journal)}, {words} words")

# AFC: the chi-square of the matrix, and the eigenvalues adding up to its inertia.
cells = [[int(c) for c in row[1:]] for row in matrix[1:]]
n = sum(map(sum, cells))
row_sums = [sum(row) for row in cells]
col_sums = [sum(col) for col in zip(*cells)]
chi2 = sum((cells[i][j] - row_sums[i] * col_sums[j] / n) ** 2 / (row_sums[i] * col_sums[j] / n)
           for i in range(len(cells)) for j in range(len(col_sums)) if row_sums[i] and col_sums[j])
shown_chi2 = re.search(r"Chi-deux : ([0-9,]+) pour (\d+) degr", output)
check(shown_chi2 is not None and abs(float(shown_chi2.group(1).replace(",", ".")) - chi2) < 1e-6 * chi2,
      f"chi-square shown {shown_chi2 and shown_chi2.group(1)}, computed {chi2}")
eigen = [line.split("\t") for line in lines_of(single("AFC_MACRO/*/MACRO_BRUT/eigen.txt"))[1:]]
inertia = sum(float(row[1].replace(",", ".")) for row in eigen)
check(abs(inertia - chi2 / n) < 1e-9, f"eigenvalues add up to {inertia}, inertia {chi2 / n}")

# XML export: a file per article, whose journal is the one of its header.
exported = sorted(glob.glob(os.path.join(corpus, "ARCHIVE_XMLTXM", "*.txt")))
check(len(exported) == len(articles), f"{len(exported)} XML files for {len(articles)} articles")
for path in exported:
    name = os.path.basename(path).rsplit("_", 1)[0]
    shown_journal = re.search(r'<journalIssue journal="([^"]*)"', read_cp1252(path))
    check(shown_journal is not None and name.startswith(journal_part(shown_journal.group(1)) + "_"),
          f"{path}: journal {shown_journal and shown_journal.group(1)}")

checks.finish(f"{len(articles)} articles, {question_marks} question marks, maire {maire}, N = {total}, chi-square {chi2!r}")
