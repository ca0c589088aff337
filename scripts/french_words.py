"""What tells a French word from an English one in our own names, for the naming rule of check_house_rules.py
and for list_system_names.py, which makes the lists it reads."""
import pathlib
import unicodedata

ENGLISH_LIST = pathlib.Path("/usr/share/dict/american-english")  # Debian's wamerican (scripts/install-deps.sh)

# English words, or English spellings, that the American word list lacks.
ENGLISH_WORDS = {
    "analyse",      # British spelling
    "angulation",   # the angle between two profiles
    "angulations",
    "finalisation", # British spelling
    "flexion",      # grammar: a word's inflection
    "hapax",        # a word met once
    "indexer",      # what makes an index
    "micro",        # the prefix, as in micro-distribution
    "planisphere",  # a map of the sphere
    "recut",
}


def fold(word):
    """`word` lower-cased, its accents dropped and its ligatures spelt out, as an identifier writes it."""
    word = word.lower()
    if word.isascii():
        return word
    word = word.replace("œ", "oe").replace("æ", "ae")
    return "".join(c for c in unicodedata.normalize("NFD", word) if unicodedata.category(c) != "Mn")


def lexicon_words(repository):
    """The words of the French novels' lexicon of the repository (form TAB count, UTF-8), folded."""
    path = pathlib.Path(repository) / "resources" / "lists" / "FILTRAGE_ELTEC_FRA.txt"
    return {fold(line.partition("\t")[0]) for line in path.read_text(encoding="utf-8").splitlines()}


def read_english_words():
    """The American word list, folded; the rule cannot tell French from English without it."""
    if not ENGLISH_LIST.is_file():
        raise SystemExit(f"{ENGLISH_LIST} is missing: install Debian's wamerican (scripts/install-deps.sh does)")
    return {fold(w) for w in ENGLISH_LIST.read_text(encoding="utf-8", errors="replace").split()}


def listed(path):
    """The lines of one of the generated lists beside this file, its comment lines aside."""
    return {line for line in path.read_text(encoding="utf-8").splitlines() if line and not line.startswith("#")}


def french_words(repository):
    """The words a name of ours may not hold: the novels' words and the system's own words, less English."""
    here = pathlib.Path(__file__).resolve().parent
    return (lexicon_words(repository) | listed(here / "system_words.txt")) - read_english_words() - ENGLISH_WORDS
