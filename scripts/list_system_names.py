#!/usr/bin/env python3
"""Writes the two lists of the system's own names that the naming rule of scripts/check_house_rules.py reads:
- scripts/system_names.txt: every identifier the system's descriptions write in backquotes (its procedures,
  members, handlers, controls, files and folders), one a line, sorted: these names are the system's own
  and stay as they are, French included;
- scripts/system_words.txt: the words of the system's own texts (its captions, messages and questions, in
  double quotes in its descriptions), accents dropped and lower-cased, that the simple-form dictionary of a
  resource folder knows as other than proper nouns, less the words of resources/lists/FILTRAGE_ELTEC_FRA.txt
  and of the English word list, which the rule reads itself: the French words of the workbench's own
  domain that the novels of the filtering lexicon lack ("fichier", "binomiale").
Run it again when the descriptions change, from the top folder:

    python3 scripts/list_system_names.py DESCRIPTIONS ~/KELMORAN/kelmo_res

DESCRIPTIONS is the folder of Markdown pages that describe the system; the resource folder is one built by
`make resources`."""
import pathlib
import re
import sys

from french_words import ENGLISH_WORDS, fold, lexicon_words, read_english_words

here = pathlib.Path(__file__).resolve().parent
if len(sys.argv) != 3:
    sys.exit(__doc__)
descriptions, kelmo_res = (pathlib.Path(a) for a in sys.argv[1:])
pages = sorted(descriptions.glob("*.md"))
if not pages:
    sys.exit(f"{descriptions}: no Markdown page")
texts = [page.read_text(encoding="utf-8") for page in pages]

names = set()
for text in texts:
    for quoted in re.findall(r"`([^`\n]+)`", text):
        names.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", quoted))

dictionary = set()
buckets = sorted((kelmo_res / "dico" / "sorven").glob("*.txt"))
if not buckets:
    sys.exit(f"{kelmo_res}: no bucket file in dico/sorven")
for bucket in buckets:
    for line in bucket.read_text(encoding="cp1252").splitlines():
        form, comma, analyses = line.partition(",")
        # A proper noun (every analysis of category N) names no word of the language.
        if comma and any(not a.split(":")[0].endswith(".N") for a in analyses.split("/")):
            dictionary.add(fold(form))

english = read_english_words()
known = lexicon_words(here.parent) | english | ENGLISH_WORDS
words = set()
for text in texts:
    for quoted in re.findall(r'"([^"\n]*)"', text):
        for word in re.findall(r"[^\W\d_]+", quoted):
            word = fold(word)
            if word.isascii() and len(word) > 3 and word in dictionary and word not in known:
                words.add(word)

header = "# Made by scripts/list_system_names.py (see there); do not edit by hand.\n"
(here / "system_names.txt").write_text(header + "".join(f"{n}\n" for n in sorted(names)), encoding="utf-8")
(here / "system_words.txt").write_text(header + "".join(f"{w}\n" for w in sorted(words)), encoding="utf-8")
print(f"{len(names)} name(s), {len(words)} word(s)")
