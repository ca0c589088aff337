"""Windows-1252 text rules shared by the resource builders.

The workbench keeps every resource file in Windows-1252 with CR LF line ends, looks words up after its own
lower-casing (with the accent rules for an initial capital E) and files them in buckets keyed by length and
initial letter. The builders must apply exactly the same rules, or the words they write would never be found.
Functions take and return Python str; a character outside Windows-1252 makes `encodable` false.
"""

import os
import tempfile

CONSONANTS = "bcdfgjklmnpqrstvz"
VOWELS = "aeiouyéèêîoôû"


def encodable(text):
    try:
        text.encode("cp1252")
    except UnicodeEncodeError:
        return False
    return True


def code(ch):
    """Windows-1252 code of one character (the character must be encodable)."""
    return ch.encode("cp1252")[0]


def _char(c):
    return bytes([c]).decode("cp1252")


def _fold_capital(c):
    """The case fold of the lower-casing: the signs × (215) and ß (223) are no capitals and stay."""
    if 65 <= c <= 90 or (192 <= c <= 222 and c != 215):
        return c + 32
    if c == 140:
        return 156
    return c


def _decodable(c):
    try:
        _char(c)
    except UnicodeDecodeError:
        return False
    return True


# _fold_capital as a translation table, so that a word is lower-cased in one pass.
_CAPITAL_FOLDS = {ord(_char(c)): _char(_fold_capital(c)) for c in range(256)
                  if _fold_capital(c) != c and _decodable(c)}


def _fold_key(c):
    """The fold of the bucket key, which takes the whole range 192..223 (× joins ÷, ß joins ÿ)."""
    if 65 <= c <= 90 or 192 <= c <= 223:
        return c + 32
    if c == 140:
        return 156
    return c


def minusculiser(word):
    """Lower-cases a word as the workbench does before every dictionary look-up.

    An initial capital E gets back the accent French spelling makes likely (Etat -> état, Eole -> éole; the
    words Etre and Etres take ê, Elle, Elles, Eau and Eaux keep a plain e), every other capital loses its
    case by code: 65..90 and 192..222 gain 32 but for the sign ×, Œ becomes œ; nothing else changes and the
    length is kept.
    """
    if not word:
        return word
    word.encode("cp1252")  # a character outside Windows-1252 is an error, as in code()
    first = _initial_e(word) if word[0] == "E" else word[0].translate(_CAPITAL_FOLDS)
    return first + word[1:].translate(_CAPITAL_FOLDS)


def _initial_e(word):
    if word in ("Etre", "Etres"):
        return "ê"
    if word in ("Elle", "Elles", "Eau", "Eaux"):
        return "e"
    s = word[1] if len(word) > 1 else ""
    t = word[2] if len(word) > 2 else ""
    if s and s in CONSONANTS:
        if len(word) > 2 and (t == "l" or t == "r" or (s == "c" and t == "h") or (t and t in VOWELS)):
            return "é"
        return "e"
    if s in ("o", "a"):
        return "é"
    return "e"


def letter_class(word):
    """Letter class 0..20 of the tagging window's bucket key; accented initials join their base letter."""
    if not word:
        return 0
    c = _fold_key(code(word[0]))
    if 97 <= c <= 116:
        return c - 96
    if 117 <= c <= 122:
        return 11
    if c in (224, 226, 230):
        return 1
    if c == 231:
        return 3
    if 232 <= c <= 234:
        return 5
    if c == 238:
        return 9
    if c in (244, 156):
        return 15
    return 0


def length_class(word):
    return min(len(word), 15)


def bucket_key(word):
    """(length class, letter class) of a word; (0, 0) for the empty word."""
    if not word:
        return (0, 0)
    return (length_class(word), letter_class(word))


def bucket_file_name(length, letter):
    return f"{length}{chr(96 + letter)}.txt"


def lemma_code(form, lemma):
    """The cut count and suffix that rebuild `lemma` from `form` in a dictionary analysis."""
    if lemma == form:
        return ""
    n = len(form)
    for k in range(n + 1):
        keep = n - k
        if form[:keep] == lemma[:keep] and len(lemma) >= keep:
            return f"{k}{lemma[keep:]}"
    return f"{n}{lemma}"


def lemma_from_code(form, code):
    """The lemma that a dictionary analysis with this lemma code gives for `form` (the reverse of lemma_code)."""
    if not code:
        return form
    digits = len(code) - len(code.lstrip("0123456789"))
    cut = int(code[:digits]) if digits else 0
    return form[:max(len(form) - cut, 0)] + code[digits:]


def write_lines(path, lines):
    """Writes lines in Windows-1252, each ended by CR LF, through a temporary file renamed over `path`."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
    try:
        with os.fdopen(fd, "wb") as out:
            for line in lines:
                out.write(line.encode("cp1252"))
                out.write(b"\r\n")
        # A temporary file is private; the file it becomes gets the usual permissions.
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(tmp, 0o666 & ~mask)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def read_lines(path):
    """Reads a Windows-1252 file of CR LF (or LF) lines."""
    with open(path, "rb") as f:
        data = f.read().decode("cp1252")
    lines = data.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines
