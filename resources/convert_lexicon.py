#!/usr/bin/python3
"""Turns the Dicollecte lexicon of Debian's python3-grammalecte into contribution files for the dictionary.

Each line of the output is "form,lemma,CODE" in the workbench's own codes (the lines the inflector writes),
Windows-1252 with CR LF, ready for the integration command of the dictionary menu:

  nouns        S + gender (M, F, W for epicene) + number (S, P, X for invariable)   chevaux,cheval,SMP
  noun-adj.    R + gender (M, F, X) + number (S, P, X)                              belles,beau,RFP
  adjectives   J + gender (M, F, X) + number (S, P, X)                              verte,vert,JFS
  verbs        V + person 1..6 + tense 1..8, VY + gender + number, VX, VF             mangeons,manger,V41
  others       A adverb, BX / B preposition (with / without infinitives), P pronoun, CS, CC,
               D + gender + number determiner, M interjection, N proper noun, U number, ABR title
Forms and lemmas are lower-cased with the workbench's own rule, since the tagging looks every word up that
way; a form with a curly apostrophe is also written with a straight one, and a form with "œ" also with "oe"
(the segmentation spells "œ" as "oe" before it looks anything up).

The prefixes that the segmentation cuts off with their hyphen (anti- before a word it does not know as a
whole) come from the prefix list and are written as "anti-,anti-,DIVERS".

Run with Debian's interpreter:
  /usr/bin/python3 resources/convert_lexicon.py --out DIR [--prefixes FILE] [--first N | --lemmas FILE]
"""

import argparse
import collections
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp1252_text as t  # noqa: E402

CONTRIBUTION_FILE = "APPORTS_FORMES_SIMPLES.txt"
VERB_CLASS_FILE = "CATEGORIES_DE_VERBES_.txt"
REPORT_FILE = "rapport_formes_simples.txt"
DIAERESIS_FILE = "TREMAS.txt"

TENSES = {"Ip": 1, "Iq": 2, "Is": 3, "If": 4, "Sp": 5, "Sq": 6, "K": 7}
PERSONS = {"1s": 1, "2s": 2, "3s": 3, "1p": 4, "2p": 5, "3p": 6}
# The imperative has no person of its own in the codes: its three forms stand under the persons
# of the present they share (V28 for the singular, V48 and V58 for the plural).
IMPERATIVE_PERSONS = {"2s": 2, "1p": 4, "2p": 5}
NOUN_GENDER = {"m": "M", "f": "F", "e": "W"}
ADJ_GENDER = {"m": "M", "f": "F", "e": "X"}
NUMBER = {"s": "S", "p": "P", "i": "X"}
# Order in which the inflector writes the finite forms of one verb: the present with the imperative
# after the person it is taken from, then the other tenses; the integration merges person and tense
# codes of one form in the order it reads them, so the order is kept.
FINITE_ORDER = {(1, 1): 0, (2, 8): 1, (2, 1): 2, (3, 1): 3, (4, 1): 4, (4, 8): 5, (5, 1): 6,
                (5, 8): 7, (6, 1): 8}
TENSE_ORDER = {2: 1, 3: 2, 5: 3, 6: 4, 4: 5, 7: 6}


class Skip(Exception):
    """An entry the dictionary cannot take; the message is the reason counted in the report."""


def parse_tags(tags):
    """Grammatical tokens of a lexicon tag string, without sub-dictionary and semantic marks."""
    body = tags.split("/", 1)[0]
    body = re.split("[;#]", body, maxsplit=1)[0]
    return [tok for tok in body.split(":") if tok]


def _gender_number(tokens, genders, default_gender):
    gender = next((genders[tok] for tok in tokens if tok in genders), default_gender)
    number = next((NUMBER[tok] for tok in tokens if tok in NUMBER), "X")
    return gender + number


def verb_codes(tokens):
    rest = tokens[1:]
    codes = []
    if "Y" in rest:
        codes.append("VF")
    if "P" in rest:
        codes.append("VX")
    if "Q" in rest:
        gender = next(({"m": "M", "f": "F", "e": "M"}[tok] for tok in rest if tok in ("m", "f", "e")), "M")
        number = next((NUMBER[tok] for tok in rest if tok in NUMBER), "S")
        codes.append("VY" + gender + number)
    persons = [tok.rstrip("!") for tok in rest if tok.rstrip("!") in PERSONS]
    for tok in rest:
        if tok in TENSES:
            codes.extend(f"V{PERSONS[p]}{TENSES[tok]}" for p in persons)
        elif tok == "E":
            codes.extend(f"V{IMPERATIVE_PERSONS[p]}8" for p in persons if p in IMPERATIVE_PERSONS)
    if not codes:
        # Only the literary interrogative first person (aimé-je, puissé-je) is left: its form is
        # a participle or a subjunctive spelling that would blur those readings.
        raise Skip("première personne interrogative")
    return codes


def grammatical_codes(tokens):
    sub = tokens[1:]
    if "F" in sub:
        raise Skip("forme tronquée")
    codes = []
    if "R" in sub:
        # Prepositions the lexicon marks as taking an infinitive are the standard ones.
        codes.append("BX" if "Rv" in sub else "B")
    if any(tok in ("D", "Dd", "Dp", "Di", "Dn", "De") for tok in sub):
        codes.append("D" + _gender_number(sub, ADJ_GENDER, "X"))
    if any(tok in ("Od", "Oi", "On", "Ot", "Or", "Ow", "Os", "Oo") for tok in sub):
        codes.append("P")
    if "Cc" in sub or "C" in sub:
        codes.append("CC")
    if "Cs" in sub:
        codes.append("CS")
    if any(tok in ("W", "X", "U") for tok in sub):
        codes.append("A")
    if not codes:
        raise Skip("élément de locution")
    return codes


def entry_codes(tokens, lemma):
    """Codes of one lexicon entry (several when the entry carries several classes)."""
    if not tokens:
        raise Skip("sans étiquette")
    head = tokens[0]
    if re.match(r"V\d", head):
        return verb_codes(tokens)
    if head == "N" and is_proper_name(lemma):
        return ["N"]
    if head == "N":
        if "A" in tokens:
            return ["R" + _gender_number(tokens, ADJ_GENDER, "X")]
        return ["S" + _gender_number(tokens, NOUN_GENDER, "W")]
    if head == "A":
        return ["J" + _gender_number(tokens, ADJ_GENDER, "X")]
    if head in ("M1", "M2", "MP"):
        return ["N"]
    if head == "W":
        return ["A"]
    if head == "J":
        return ["M"]
    if head == "B":
        return ["U"]
    if head == "Br":
        raise Skip("chiffre romain (liste romains.txt)")
    if head == "T":
        if lemma[:1].isupper():
            return ["ABR"]
        return ["S" + _gender_number(tokens, NOUN_GENDER, "W")]
    if head == "G":
        return grammatical_codes(tokens)
    raise Skip("signe, préfixe ou hors-norme")


def is_proper_name(lemma):
    """Countries and inhabitants stand in the lexicon as capitalised nouns (France, Français); acronyms
    written in capitals (ADN) stay common nouns."""
    return lemma[:1].isupper() and any(ch.islower() for ch in lemma)


def entry_kind(tokens, lemma, tags, codes):
    """How sure an entry is: "common", or one of the kinds that give way to a common word of the same form.

    The tagging takes a capitalised word with a proper-noun reading for a proper noun even at the start of
    a sentence, so a surname that is also a common word (Petit, Roux) would spoil that word; first names,
    place names and countries are kept, their common homonyms being rarer at a sentence start. Symbols
    written with capitals (Pa, Mo, Et) and the names of letters (the noun a) are lower-cased into the forms
    of common words (pa, mo, et, a) and would make those ambiguous: they give way too.
    """
    if codes == ["N"]:
        return "surname" if tokens[0] == "M2" else "proper"
    if codes == ["ABR"]:
        return "title"
    if ";S" in tags or (tokens[0] == "N" and len(lemma) == 1):
        return "symbol"
    return "common"


YIELDING_KINDS = {"surname": "patronyme homographe d'un mot commun",
                  "title": "titre abrégé homographe d'un mot commun",
                  "symbol": "symbole ou nom de lettre homographe d'un mot commun"}


def elided_lemma(form, lemma, codes):
    """Elided grammatical words (l’, qu’, jusqu’) take their full word as lemma."""
    if form.endswith("’") and lemma == form:
        if form == "s’" and codes == ["CS"]:
            return "si"
        return form[:-1] + "e"
    return lemma


def spellings(form, lemma):
    """The spellings under which the workbench may meet a form, with their lemmas."""
    pairs = [(form, lemma)]
    if "’" in form or "’" in lemma:
        pairs.append((form.replace("’", "'"), lemma.replace("’", "'")))
    for f, l in list(pairs):
        if "œ" in f or "Œ" in f:
            pairs.append((f.replace("Œ", "OE").replace("œ", "oe"), l.replace("Œ", "OE").replace("œ", "oe")))
    return pairs


def check_spelling(form, lemma):
    if not t.encodable(form) or not t.encodable(lemma):
        raise Skip("caractère absent de Windows-1252")
    if any(ch in form for ch in " \t,"):
        raise Skip("forme de plusieurs mots ou avec virgule")
    if "," in lemma or "\t" in lemma:
        raise Skip("lemme avec virgule")
    if t.letter_class(form) == 0:
        raise Skip("initiale hors des seaux du dictionnaire")
    suffix = t.lemma_code(form, lemma).lstrip("0123456789")
    if "." in suffix or "/" in suffix:
        raise Skip("lemme illisible dans une analyse")


def line_order(line):
    code = line.rsplit(",", 1)[1]
    if code.startswith("VY"):
        rank = 0
    elif re.fullmatch(r"V[1-6][1-8]", code):
        person, tense = int(code[1]), int(code[2])
        if tense in (1, 8):
            rank = 1 + FINITE_ORDER[(person, tense)] / 100
        else:
            rank = 1 + TENSE_ORDER[tense] + person / 10
    elif code == "VX":
        rank = 10
    elif code == "VF":
        rank = 11
    else:
        rank = 20
    return rank


def category_of(code):
    """Category that the integration derives from a code, for the report."""
    if code.startswith("S"):
        return code[:2]
    if code[0] in "VJR":
        return code[0]
    return code


class Converter:
    def __init__(self):
        self.lines = []
        self.skipped = collections.Counter()
        self.deferred = []
        self.diaeresis = set()
        self.common_forms = set()
        self.verb_infos = {}

    def add_entry(self, form, lemma, tags):
        tokens = parse_tags(tags)
        try:
            codes = entry_codes(tokens, lemma)
        except Skip as why:
            self.skipped[str(why)] += 1
            return
        if re.match(r"V\d", tokens[0]):
            self.verb_infos.setdefault(lemma, set()).add(tokens[0][1:])
        kind = entry_kind(tokens, lemma, tags, codes)
        lemma = elided_lemma(form, lemma, codes)
        for f, l in spellings(form, lemma):
            try:
                check_spelling(f, l)
            except Skip as why:
                self.skipped[str(why)] += 1
                continue
            f, l = t.minusculiser(f), t.minusculiser(l)
            lines = [f"{f},{l},{c}" for c in codes]
            if "ï" in f:
                self.diaeresis.add(f)
            if kind == "common":
                self.common_forms.add(f)
                self.lines.extend(lines)
            else:
                self.deferred.append((f, kind, lines))

    def finish(self):
        for f, kind, lines in self.deferred:
            if kind in YIELDING_KINDS and f in self.common_forms:
                self.skipped[YIELDING_KINDS[kind]] += 1
                continue
            self.lines.extend(lines)
        unique = sorted(set(self.lines), key=lambda line: (line.split(",", 1)[0], line_order(line), line))
        self.lines = unique

    def add_prefixes(self, prefixes):
        for prefix in prefixes:
            form = t.minusculiser(prefix) + "-"
            if t.encodable(form) and t.letter_class(form):
                self.lines.append(f"{form},{form},DIVERS")

    def diaeresis_lines(self):
        """Real words holding "ï", as written and with a capital initial, for the apostrophe repair."""
        words = set(self.diaeresis)
        words.update(w[0].upper() + w[1:] for w in self.diaeresis if t.encodable(w[0].upper()))
        return sorted(words)

    def verb_class_lines(self):
        """Verbs whose construction restricts what may stand before them, with their three marks."""
        out = ["VERBE\tTRANSITIF_DIRECT\tTRANSITIF_INDIRECT\tPRONOMINAL"]
        for verb in sorted(self.verb_infos):
            infos = self.verb_infos[verb]
            direct = any(info[3:4] == "t" for info in infos)
            indirect = any(info[4:5] == "n" for info in infos)
            pronominal = any(info[5:6] not in ("_", "") for info in infos)
            marks = (direct, indirect, pronominal)
            # A verb with every mark passes every check, like a verb left out; one with none is skipped
            # by the reader: neither needs a line.
            if all(marks) or not any(marks):
                continue
            v = t.minusculiser(verb)
            if not t.encodable(v):
                continue
            out.append("\t".join([v] + ["x" if m else "" for m in marks]))
        return out


def read_lexicon():
    from grammalecte.graphspell.ibdawg import IBDAWG
    return IBDAWG("fr-allvars.json").select()


def select_entries(entries, first=None, lemmas=None):
    """Keeps the entries of the given lemmas, or of the first N lemmas met."""
    if lemmas is None and first is None:
        yield from entries
        return
    chosen = set(lemmas) if lemmas is not None else set()
    for form, lemma, tags in entries:
        if lemmas is None:
            if lemma not in chosen:
                if len(chosen) >= first:
                    continue
                chosen.add(lemma)
        elif lemma not in chosen:
            continue
        yield form, lemma, tags


def bucket_sizes(lines):
    forms = {line.split(",", 1)[0] for line in lines}
    sizes = collections.Counter(t.bucket_key(f) for f in forms)
    return sizes


def report_lines(conv, seconds):
    per_category = collections.Counter(category_of(line.rsplit(",", 1)[1]) for line in conv.lines)
    forms = {line.split(",", 1)[0] for line in conv.lines}
    sizes = bucket_sizes(conv.lines)
    (big_key, big) = max(sizes.items(), key=lambda kv: kv[1]) if sizes else ((0, 0), 0)
    out = [f"Lignes d'apports : {len(conv.lines)}", f"Formes distinctes : {len(forms)}", "Par catégorie :"]
    out += [f"  {cat}\t{n}" for cat, n in sorted(per_category.items())]
    out.append("Formes écartées, par raison :")
    out += [f"  {why}\t{n}" for why, n in sorted(conv.skipped.items())]
    out.append(f"Seau le plus plein : {t.bucket_file_name(*big_key) if big else '-'} ({big} formes)")
    out.append(f"Verbes classés : {len(conv.verb_class_lines()) - 1}")
    out.append(f"Durée : {seconds:.1f} s")
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True, help="folder that receives the contribution file")
    parser.add_argument("--prefixes", help="UTF-8 list of the prefixes the segmentation cuts off, one a line")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--first", type=int, help="keep only the first N lemmas of the lexicon")
    group.add_argument("--lemmas", help="keep only the lemmas listed in this UTF-8 file, one a line")
    args = parser.parse_args(argv)

    started = time.monotonic()
    lemmas = None
    if args.lemmas:
        with open(args.lemmas, encoding="utf-8") as f:
            lemmas = [line.strip() for line in f if line.strip()]
    conv = Converter()
    for form, lemma, tags in select_entries(read_lexicon(), args.first, lemmas):
        conv.add_entry(form, lemma, tags)
    if args.prefixes:
        with open(args.prefixes, encoding="utf-8") as f:
            conv.add_prefixes(line.strip() for line in f if line.strip())
    conv.finish()
    os.makedirs(args.out, exist_ok=True)
    t.write_lines(os.path.join(args.out, CONTRIBUTION_FILE), conv.lines)
    t.write_lines(os.path.join(args.out, VERB_CLASS_FILE), conv.verb_class_lines())
    t.write_lines(os.path.join(args.out, DIAERESIS_FILE), conv.diaeresis_lines())
    report = report_lines(conv, time.monotonic() - started)
    t.write_lines(os.path.join(args.out, REPORT_FILE), report)
    print("\n".join(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
