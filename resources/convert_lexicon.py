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

Words that the lexicon knows only as elements of locutions (parce, afin, auprès, etc) take the category of
their locution, and so does the rest of a locution that the segmentation cuts after an elided word
(est-à-dire of c'est-à-dire); they are listed in MOTS_DE_LOCUTION.txt, so that the compound converter still
treats their locutions as unambiguous. Then come forms the lexicon lacks, each only where no entry of the
lexicon has the same form: abbreviations as the segmentation delivers them (m. for "M." and mme for "Mme",
lemma the full word), Roman numerals (U), elided forms of the segmentation's list (ç'), the spellings of
before 1878 (piége, poëte, avénement, remercîment),
the spellings that a capital E without its accent takes once lower-cased (érreur for Erreur, étes for Etes),
and the proper nouns of Apertium's French analyser.

Run with Debian's interpreter:
  /usr/bin/python3 resources/convert_lexicon.py --out DIR [--prefixes FILE] [--lists DIR] [--analyser FILE]
      [--first N | --lemmas FILE]
"""

import argparse
import collections
import itertools
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import convert_compounds  # noqa: E402
import cp1252_text as t  # noqa: E402
import progress  # noqa: E402

CONTRIBUTION_FILE = "APPORTS_FORMES_SIMPLES.txt"
LOCUTION_WORDS_FILE = convert_compounds.LOCUTION_WORDS_FILE
VERB_CLASS_FILE = "CATEGORIES_DE_VERBES_.txt"
REPORT_FILE = "rapport_formes_simples.txt"
DIAERESIS_FILE = "TREMAS.txt"
# The number words of the lexicon (deux, vingt-cinq), for the date-and-number list of the statistics window.
NUMBER_WORDS_FILE = "NOMBRES_EN_LETTRES.txt"
RARE_HOMOGRAPHS_FILE = "homographes_rares.txt"
# Adjectives whose feminine noun-adjective keeps their lemma though the feminine is a noun of its own too.
ADJECTIVES_FIRST_FILE = "adjectifs_feminins.txt"
NOUNS_FIRST_FILE = "noms_feminins.txt"
LISTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lists")
# The workbench loads at most this many forms into one bucket of its dictionary.
BUCKET_LIMIT = 10000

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
    return _word_class_codes(sub) or locution_codes(sub)


def _word_class_codes(sub):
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
    return codes


def is_locution_element(tokens):
    """An entry that gives the word only as a piece of locutions (parce of parce que)."""
    head = tokens[0]
    return head.startswith("É") or (head == "G" and "F" not in tokens and not _word_class_codes(tokens[1:]))


# Elements of locutions, by the kind of locution they belong to: adverbial (à l'envi, etc), adjectival
# (d'antan), interjective (au revoir), prepositional (auprès de, quant à), prepositional before an
# infinitive (afin de), conjunctive (parce que), proper names (ibn); nominal ones (statu quo) are nouns.
LOCUTION_CODES = {"ÉW": "A", "ÉA": "JXX", "ÉJ": "M", "ÉR": "B", "ÉRv": "BI", "ÉC": "CS", "ÉCs": "CS",
                  "ÉM1": "N", "ÉM2": "N"}


def locution_mark(tokens):
    return next((tok for tok in tokens if tok.startswith("É")), None)


def locution_codes(tokens):
    """The one code of a word the lexicon knows only inside locutions, from its first locution mark."""
    mark = locution_mark(tokens)
    if mark is None:
        raise Skip("signe, préfixe ou hors-norme")
    if mark == "ÉN":
        return ["S" + _gender_number(tokens, NOUN_GENDER, "W")]
    if mark not in LOCUTION_CODES:
        raise Skip("élément de locution verbale")
    return [LOCUTION_CODES[mark]]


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
    if head == "A" and is_proper_name(lemma) and not ROMAN_ORDINAL.match(lemma):
        # Capitalised adjectives are elements of names (San, Los, Costa, Sri): proper nouns.
        return ["N"]
    if head == "A":
        return ["J" + _gender_number(tokens, ADJ_GENDER, "X")]
    if head in ("M1", "M2", "MP"):
        return ["N"]
    if head in ("W", "X"):
        return ["A"]
    if head == "J":
        return ["M"]
    if head == "B":
        return ["U"]
    if head == "Br":
        raise Skip("chiffre romain (ajouté avec tous les autres)")
    if head == "T":
        if lemma[:1].isupper():
            return ["ABR"]
        return ["S" + _gender_number(tokens, NOUN_GENDER, "W")]
    if head == "G":
        return grammatical_codes(tokens)
    return locution_codes(tokens)


# Ordinals written with a Roman numeral (XIXe, Ier, IIde), which stay adjectives.
ROMAN_ORDINAL = re.compile(r"[IVXLCDM]+[erndsᵉʳⁿᵈˢ]{1,4}$")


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
    of common words (pa, mo, et, a) and would make those ambiguous: they give way too, and so do the
    elements of locutions (the conjunctive bien of bien que beside the adverb).
    """
    if is_locution_element(tokens):
        return "locution"
    if codes == ["N"]:
        return "surname" if tokens[0] == "M2" else "proper"
    if codes == ["ABR"]:
        return "title"
    if ";S" in tags or (tokens[0] == "N" and len(lemma) == 1):
        return "symbol"
    return "common"


ROMAN_LETTERS = {"i", "v", "x"}

YIELDING_KINDS = {"locution": "élément de locution homographe d'un mot commun",
                  "surname": "patronyme homographe d'un mot commun",
                  "title": "titre abrégé homographe d'un mot commun",
                  "symbol": "symbole ou nom de lettre homographe d'un mot commun"}


# Inflected forms of grammatical words that the lexicon gives as their own lemma, with the lemma that the
# dictionaries of French give them (toutes and tous under tout, une under un, the articles and the pronouns
# la and les under le, cette and ces under ce, sa and ses under son, celle and ceux under celui).
GRAMMATICAL_WORD_LEMMAS = {"tous": "tout", "toute": "tout", "toutes": "tout", "une": "un", "aucune": "aucun",
                           "chacune": "chacun", "nulle": "nul", "certaine": "certain", "certaines": "certain",
                           "certains": "certain", "quelques": "quelque", "quelqu'une": "quelqu'un",
                           "quelques-unes": "quelqu'un", "quelques-uns": "quelqu'un",
                           "la": "le", "les": "le", "cet": "ce", "cette": "ce", "ces": "ce",
                           "ma": "mon", "mes": "mon", "ta": "ton", "tes": "ton", "sa": "son", "ses": "son",
                           "nos": "notre", "vos": "votre", "leurs": "leur",
                           "celle": "celui", "celles": "celui", "ceux": "celui", "celle-ci": "celui-ci",
                           "celles-ci": "celui-ci", "ceux-ci": "celui-ci", "celle-là": "celui-là",
                           "celles-là": "celui-là", "ceux-là": "celui-là", "laquelle": "lequel",
                           "lesquels": "lequel", "lesquelles": "lequel", "auxquels": "auquel",
                           "auxquelles": "auquel", "desquels": "duquel", "desquelles": "duquel",
                           "ladite": "ledit", "lesdits": "ledit", "lesdites": "ledit", "desdits": "dudit",
                           "desdites": "dudit", "auxdits": "audit", "auxdites": "audit"}


def grammatical_word_lemma(form, lemma, codes):
    """The dictionaries' lemma of a grammatical word, whether the lexicon files it under itself (cette) or
    under another inflected form (celles under celle)."""
    if lemma in GRAMMATICAL_WORD_LEMMAS and all(c[:1] in "ADP" for c in codes):
        return GRAMMATICAL_WORD_LEMMAS[lemma]
    return lemma


def elided_lemma(form, lemma, codes):
    """Elided grammatical words (l’, qu’, jusqu’) take their full word as lemma."""
    if form.endswith("’") and lemma == form:
        if form == "s’" and codes == ["CS"]:
            return "si"
        return form[:-1] + "e"
    return lemma


def spellings(form, lemma):
    """The spellings under which the workbench may meet a form, with their lemmas: the segmentation writes
    "'" for "’" and "oe" for "œ"."""
    pairs = [(form, lemma)]
    if "’" in form or "’" in lemma:
        pairs.append((form.replace("’", "'"), lemma.replace("’", "'")))
    for f, l in list(pairs):
        if "œ" in f or "Œ" in f:
            # The lemma keeps its "œ": the texts' oeil and yeux both stand under œil.
            pairs.append((f.replace("Œ", "OE").replace("œ", "oe"), l))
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
    if " " in lemma:
        raise Skip("lemme de plusieurs mots")
    # What a tag <M f= l= x= > cannot carry, which the workbench's loader refuses.
    if any(ch in '<>="' or ord(ch) < 32 or ord(ch) == 127 for ch in form + lemma):
        raise Skip("caractère qu'une balise ne peut porter")
    code = t.lemma_code(form, lemma)
    suffix = code.lstrip("0123456789")
    # The analysis ends at "." and "/", and reads every leading digit as the count of characters to cut:
    # a lemma whose suffix begins with a digit (xiv, lemma 14) would not read back.
    if "." in suffix or "/" in suffix or t.lemma_from_code(form, code) != lemma:
        raise Skip("lemme illisible dans une analyse")


def line_order(line, third_person_first=False):
    """Rank of a line among the lines of its form. With `third_person_first` (a form that is a third person
    singular of the present, mange) that person comes first and the imperative right after it: the
    integration then merges the persons 3 and 2 into 9 (9n for mange: je, il, qui mange), where the
    inflector's order would give 7 (first and second persons), which the context lists read as no third
    person (il mange left undecided)."""
    code = line.rsplit(",", 1)[1]
    if code.startswith("VY"):
        rank = 0
    elif re.fullmatch(r"V[1-6][1-8]", code):
        person, tense = int(code[1]), int(code[2])
        if third_person_first and (person, tense) in ((3, 1), (2, 8)):
            rank = 1 - (0.02 if person == 3 else 0.01)
        elif tense in (1, 8):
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


def nouns_before_adjectives(lines, own_nouns=frozenset(), adjectives_first=frozenset()):
    """Orders the feminine noun lines of a form and its adjective lines of another lemma (maternelle: the
    noun maternelle and the adjective maternel). The integration joins the two into one noun-adjective
    analysis under the lemma of the line it meets second. The noun comes first, so that the adjective's
    masculine lemma is kept (la route nationale, les élections municipales), unless the form is in
    `own_nouns`, a noun that is a word of its own (commune, capitale, cathédrale): then the adjective comes
    first and the noun keeps its lemma. A noun-adjective line of a lemma of `adjectives_first` counts as an
    adjective line (seconde: the noun seconde, then second)."""
    def is_adjective(line):
        code = line.rsplit(",", 1)[1]
        return code.startswith("J") or (code.startswith("R") and line.split(",")[1] in adjectives_first)

    out = []
    for form, group in itertools.groupby(lines, key=lambda line: line.split(",", 1)[0]):
        group = list(group)
        codes = [line.rsplit(",", 1)[1] for line in group]
        adjective_lemmas = {line.split(",")[1] for line in group if is_adjective(line)}
        moved = [line for line, code in zip(group, codes)
                 if code.startswith("SF") and adjective_lemmas and line.split(",")[1] not in adjective_lemmas]
        rest = [line for line in group if line not in moved]
        adjectives = [i for i, line in enumerate(rest) if is_adjective(line)]
        if form in own_nouns:
            # The moved lines go just after the last adjective line.
            at = adjectives[-1] + 1 if adjectives else len(rest)
        else:
            # The moved lines go just before the first adjective line (none when nothing moves).
            at = adjectives[0] if adjectives else 0
        out.extend(rest[:at] + moved + rest[at:])
    return out


def category_of(code):
    """Category that the integration derives from a code, for the report."""
    if code.startswith("S"):
        return code[:2]
    if code[0] in "VJR":
        return code[0]
    return code


def lemma_spelling(lemma, codes):
    """A lemma as the dictionary writes it: lower-cased by the workbench's rule, which gives an initial
    capital E the accent a common word would have there (Etat: état); a proper noun keeps the plain e of its
    own spelling (Edith, Eva: edith, eva), its form being looked up as the rule spells it."""
    lowered = t.minusculiser(lemma)
    if codes == ["N"] and lemma[:1] == "E":
        lowered = "e" + lowered[1:]
    return lowered


def reform_key(word):
    """A spelling with the changes of the 1990 reform undone where they only drop or change a mark: the
    circumflex of i and u, the grave accent of évènement."""
    return word.replace("î", "i").replace("û", "u").replace("è", "é")


def traditional_lemmas(lines, reformed, counts):
    """The lines, where a reformed spelling that the lexicon has only as its own lemma (abime, entrainement,
    connaitre) takes the traditional lemma of the same category (abîme, entraînement, connaître), so that a
    lemma query finds both spellings, as dictionaries file them. `reformed` are the lines of reformed
    entries; `counts` receives the number of lines changed."""
    traditional = collections.defaultdict(set)
    for line in lines:
        if line not in reformed:
            _, lemma, code = line.split(",", 2)
            traditional[(reform_key(lemma), code[:1])].add(lemma)
    out = []
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if line in reformed:
            found = traditional.get((reform_key(lemma), code[:1]), set())
            if lemma not in found and len(found) == 1:
                line = f"{form},{next(iter(found))},{code}"
                counts["lemmes réformés sous leur graphie traditionnelle"] += 1
        out.append(line)
    return out


class Converter:
    def __init__(self, elided=(), postclitics=(), abbreviation_lemmas=None):
        self.lines = []
        self.skipped = collections.Counter()
        self.deferred = []
        self.diaeresis = set()
        self.common_forms = set()
        self.locution_words = set()
        self.verb_infos = {}
        self.elided = set(elided)
        self.postclitics = set(postclitics)
        self.abbreviation_lemmas = abbreviation_lemmas or {}
        self.forms = set()
        self.supplemented = collections.Counter()
        self.relemmatised = collections.Counter()
        self.reformed = set()
        self.number_words = set()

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
        if kind == "symbol" and ";S" in tags:
            # A unit symbol is its own word: km is not filed under m, nor klm under lm.
            lemma = form
        # Entries of the 1990 reform only (paraitre beside paraître): where a form has the same reading under
        # the traditional lemma, the reformed lemma would only split it in two.
        reformed = tags.rsplit("/", 1)[-1] == "R"
        lemma = grammatical_word_lemma(form, elided_lemma(form, lemma, codes), codes)
        if kind == "title" and t.encodable(form):
            lemma = self.abbreviation_lemmas.get(t.minusculiser(form), lemma)
        for f, l in spellings(form, lemma):
            try:
                check_spelling(f, l)
            except Skip as why:
                self.skipped[str(why)] += 1
                continue
            f, l = t.minusculiser(f), lemma_spelling(l, codes)
            lines = [f"{f},{l},{c}" for c in codes]
            if "ï" in f:
                self.diaeresis.add(f)
            if tokens[0] == "B":
                self.number_words.add(f)
            if kind == "common":
                self.common_forms.add(f)
                self.lines.extend(lines)
                if reformed:
                    self.reformed.update(lines)
            else:
                self.deferred.append((f, kind, lines))
            tail = self.elided_tail(f)
            if tail:
                self.deferred.append((tail, "locution", [f"{tail},{l},{c}" for c in codes]))

    def elided_tail(self, form):
        """What the segmentation keeps as one token after the elided word that opens `form`: est-à-dire of
        c'est-à-dire; None when the form opens otherwise or the rest is cut again (a post-clitic)."""
        head, apostrophe, tail = form.partition("'")
        if not apostrophe or head not in self.elided or not tail or t.letter_class(tail) == 0:
            return None
        if "'" in tail or any(piece in self.postclitics for piece in tail.split("-")[1:]):
            return None
        return tail

    def settle(self):
        """Adds the entries that give way to a common word of the same form where there is none."""
        for f, kind, lines in self.deferred:
            if kind == "symbol" and f in ROMAN_LETTERS:
                # I, V and X stand far more often for numbers (chapter I, Louis V) than for letters.
                self.skipped["nom de lettre qui est aussi un chiffre romain"] += 1
                continue
            if kind in YIELDING_KINDS and f in self.common_forms:
                self.skipped[YIELDING_KINDS[kind]] += 1
                continue
            if kind == "locution":
                self.locution_words.add(f)
            self.lines.extend(lines)
        self.deferred = []
        # A reading under a reformed lemma gives way to the same reading under another lemma.
        readings = collections.defaultdict(set)
        for line in self.lines:
            form, lemma, code = line.split(",", 2)
            if line not in self.reformed:
                readings[(form, code)].add(lemma)
        kept = [line for line in self.lines
                if line not in self.reformed or not readings.get((line.split(",", 2)[0], line.split(",", 2)[2]))]
        self.skipped["variante réformée d'une lecture déjà présente"] += len(self.lines) - len(kept)
        self.lines = traditional_lemmas(kept, self.reformed, self.relemmatised)
        self.reformed = set()
        self.forms = {line.split(",", 1)[0] for line in self.lines}

    def add_supplement(self, source, entries):
        """Entries (form, lemma, code) from outside the lexicon, after `settle`: they only fill gaps. A form
        that the lexicon, or an earlier supplement, already has is left out; the lines of one form in one
        call come in together. `source` names the entries in the report."""
        reason = f"{source} : forme déjà connue"
        added = set()
        for form, lemma, code in entries:
            try:
                check_spelling(form, lemma)
            except Skip as why:
                self.skipped[str(why)] += 1
                continue
            f, l = t.minusculiser(form), lemma_spelling(lemma, [code])
            if f in self.forms:
                self.skipped[reason] += 1
                continue
            self.lines.append(f"{f},{l},{code}")
            self.supplemented[source] += 1
            added.add(f)
        self.forms |= added

    def drop(self, lines, reason):
        """Removes the given lines (after `settle`), counted in the report under `reason`."""
        kept = [line for line in self.lines if line not in lines]
        self.skipped[reason] += len(self.lines) - len(kept)
        self.lines = kept
        self.forms = {line.split(",", 1)[0] for line in self.lines}

    def add_proper_homographs(self, entries, frequencies=None, rare=None):
        """Proper nouns of outside sources that are also nouns of the lexicon (Hall, Berger, Fontaine) get
        their proper-noun reading beside the common ones: the tagging takes such a word for the proper noun
        only where it is written with a capital. Adjectives, nouns that are adjectives too included (Petit,
        Grande, Nouveau, Français), stay out: they open names and titles far more often than they are names.
        So do verb forms (Viens, Sors open sentences; Centre, Marche are verb forms too), save the forms of
        adjectives and verbs that the novels of `frequencies` (form -> count) use fewer than `rare` times
        (Pompée, Duras, Black, Junior): a word so seldom met is seldom written with a capital but as a
        name."""
        rare = RARE_VERB_USES if rare is None else rare
        codes = collections.defaultdict(set)
        for line in self.lines:
            form, _, code = line.split(",", 2)
            codes[form].add(code[:1])
        added = set()
        for form, lemma, code in entries:
            f = t.minusculiser(form)
            rare_word = (frequencies is not None and codes.get(f, {"?"}) <= {"S", "R", "J", "V"}
                         and frequencies.get(f, 0) < rare)
            if f in added or not codes.get(f) or not (codes[f] <= {"S"} or rare_word):
                continue
            try:
                check_spelling(form, lemma)
            except Skip:
                continue
            self.lines.append(f"{f},{lemma_spelling(lemma, [code])},{code}")
            self.supplemented["noms propres homographes de noms communs"] += 1
            added.add(f)

    def add_rare_noun_names(self, frequencies, rare=None):
        """Nouns that the novels of `frequencies` (form -> count) use fewer than `rare` times get a
        proper-noun reading under their own form beside the common one, as `add_proper_homographs` gives the
        homographs of outside sources: written with a capital, such a noun is far more often a name or a word
        of one (l'Alliance, le Ranch, la BBC, Brisetout, la Conciergerie) than the common word, while a
        frequent noun with a capital (le Ministère, la Région) is mostly the common word. Forms that are
        anything but nouns, forms that already have the reading, and forms filed under another spelling
        (ile, the reformed île, which the novels seldom write, and which a text writes Ile for Île) stay
        out. Run after `add_proper_homographs`."""
        rare = RARE_VERB_USES if rare is None else rare
        codes = collections.defaultdict(set)
        own = collections.defaultdict(lambda: True)
        for line in self.lines:
            form, lemma, code = line.split(",", 2)
            codes[form].add(code[:1])
            own[form] = own[form] and (code[:1] != "S" or lemma in own_singulars(form, code))
        for form in sorted(codes):
            if codes[form] == {"S"} and own[form] and frequencies.get(form, 0) < rare:
                self.lines.append(f"{form},{form},N")
                self.supplemented["noms rares pris pour des noms propres avec une capitale"] += 1

    def add_lines(self, lines):
        """Adds lines (after `settle`) whose forms count as known to the supplements."""
        self.lines.extend(lines)
        self.forms.update(line.split(",", 1)[0] for line in lines)

    def finish(self, own_nouns=frozenset(), adjectives_first=frozenset()):
        """Sorts the lines by form, each form's lines in the order the integration needs; `own_nouns` are
        the feminine nouns whose merged noun-adjective keeps the noun's lemma, `adjectives_first` the
        adjectives whose lemma it keeps (nouns_before_adjectives)."""
        third = {line.split(",", 1)[0] for line in self.lines if line.endswith(",V31")}
        # A name spelt with and without the accent of its capital (Eric, Éric) is one form: one reading,
        # under the plain spelling.
        proper = {tuple(line.split(",", 2)[:2]) for line in self.lines if line.endswith(",N")}
        accented = {f"{form},{lemma},N" for form, lemma in proper
                    if lemma[:1] in "éèê" and (form, "e" + lemma[1:]) in proper}
        self.lines = nouns_before_adjectives(
            sorted(set(self.lines) - accented, key=lambda line: (line.split(",", 1)[0],
                                                      line_order(line, line.split(",", 1)[0] in third), line)),
            own_nouns, adjectives_first)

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


# Readings that a grammatical word's rare homographs would add: a noun (dans, plural of dan), an adjective
# (sur) or a verb form. The categories of Apertium's analyser that attest each of the workbench's codes.
GRAMMATICAL_CODES = ("B", "BX", "BI", "P", "CC", "CS")
ATTESTING_TAGS = {"S": ("n",), "J": ("adj",), "R": ("n", "adj"), "V": ("vblex", "vbser", "vbhaver", "vbmod")}


def is_grammatical(code):
    return code in GRAMMATICAL_CODES or code.startswith("D")


def rare_homograph_lines(lines, analyse, listed=()):
    """The lines of rare readings of frequent grammatical words, which would leave those words ambiguous
    wherever they stand.

    A form with a grammatical reading (preposition, determiner, pronoun, conjunction) loses the noun,
    adjective and verb readings that Apertium's analyser, whose dictionary is kept for a working tagger, does
    not give it (dans as the plural of dan, un as a noun, sur as an adjective). `listed` names, as triples
    (form, code prefix, lemmas or None for any lemma), readings that the analyser has but that a reader of
    French does not take out of context (mais as the plural of mai, cela as a form of celer, suis of
    suivre). A form never loses all its readings. `analyse(forms)` gives for each form the set of the
    analyser's tags, or None for a form it lacks."""
    codes = collections.defaultdict(list)
    for line in lines:
        form, _, code = line.split(",", 2)
        codes[form].append((code, line))
    candidates = sorted(f for f, readings in codes.items()
                        if any(is_grammatical(c) for c, _ in readings)
                        and any(c[:1] in ATTESTING_TAGS for c, _ in readings))
    tags = analyse(candidates)
    by_form = collections.defaultdict(list)
    for form, prefix, lemmas in listed:
        by_form[form].append((prefix, lemmas))
    rare = set()
    for form in sorted(set(candidates) | set(by_form)):
        found = tags.get(form)
        dropped = set()
        for code, line in codes.get(form, ()):
            if any(code.startswith(prefix) and (lemmas is None or lemma_of(line) in lemmas)
                   for prefix, lemmas in by_form.get(form, ())):
                dropped.add(line)
            elif found and code[:1] in ATTESTING_TAGS and not found & set(ATTESTING_TAGS[code[:1]]):
                dropped.add(line)
        if len(dropped) < len(codes.get(form, ())):
            rare |= dropped
    return rare


# A verb whose own forms (those that are no noun or adjective) occur fewer times than this in the novels of
# the frequency list is rare: the finite forms it shares with nouns and adjectives lose its readings.
RARE_VERB_USES = 20
# Nor does one whose forms of no other reading occur less than this share of the times the shared form does.
RARE_VERB_SHARE = 0.1


def rare_verb_lines(lines, frequencies, threshold=RARE_VERB_USES, share=RARE_VERB_SHARE):
    """The finite verb readings of nouns and adjectives that belong to verbs hardly used (chose of choser,
    monde of monder, chambre of chambrer, talent of taler), or used far less than the noun or adjective
    (rue of ruer, nuit of nuire, siège of siéger): out of context they only make a frequent word ambiguous.
    A verb's use is the count, in `frequencies` (form -> count in the novels), of its forms that have no
    other reading; a finite reading goes when that use is below `threshold`, or below `share` times the
    count of the form itself. The verb keeps its forms of no other reading, and its participles and
    infinitive (élu, baptisé: "il est élu" needs the participle of a verb that novels seldom use)."""
    categories, uses = verb_uses(lines, frequencies)
    rare = set()
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if (re.fullmatch(r"V[1-6][1-8]", code) and categories[form] & {"S", "R", "J"}
                and (uses[lemma] < threshold or uses[lemma] < share * frequencies.get(form, 0))):
            rare.add(line)
    return rare


def verb_uses(lines, frequencies):
    """The categories (first letters of the codes) of each form, and the use of each verb: the count, in
    `frequencies`, of its forms that have no other reading."""
    categories = collections.defaultdict(set)
    verb_forms = collections.defaultdict(set)
    for line in lines:
        form, lemma, code = line.split(",", 2)
        categories[form].add(code[:1])
        if code.startswith("V"):
            verb_forms[lemma].add(form)
    uses = {verb: sum(frequencies.get(f, 0) for f in forms if categories[f] == {"V"})
            for verb, forms in verb_forms.items()}
    return categories, uses


# A participle shared with a noun or adjective loses the reading of a verb that the novels hardly use at all
# (fewer uses than RARE_PARTICIPLE_USES) when the shared form is at least RARE_PARTICIPLE_SHARE times as
# frequent there as the verb's uses plus one.
RARE_PARTICIPLE_USES = 5
RARE_PARTICIPLE_SHARE = 40


def rare_participle_lines(lines, frequencies, threshold=RARE_PARTICIPLE_USES, share=RARE_PARTICIPLE_SHARE):
    """The participle readings of nouns and adjectives that belong to verbs nobody uses (retraite of
    retraire, méchant of mécher, commerçant of commercer): the context rules
    that settle a noun-or-participle on the participle beside a noun or an auxiliary would otherwise make
    them verbs. Participles of verbs in use stay (élu, baptisé, with their verbs' own forms in the novels)."""
    categories, uses = verb_uses(lines, frequencies)
    masculines = collections.defaultdict(set)   # verb -> its masculine singular participles
    other_lemmas = collections.defaultdict(set)  # form -> the lemmas of its noun and adjective readings
    nominal, adjectives = set(), set()
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if re.fullmatch(r"VYM[SX]", code):
            masculines[lemma].add(form)
        elif code[:1] in ("S", "R", "J"):
            other_lemmas[form].add(lemma)
            nominal.add(form)
            if code[:1] in ("R", "J"):
                adjectives.add(form)
    rare = set()
    for line in lines:
        form, lemma, code = line.split(",", 2)
        # The verb's reading stays where it is the only one that tells the participle used as a word: a
        # noun filed under the participle itself (député under député), a past participle whose masculine
        # is an adjective (dépourvu) or nothing but the participle (enceinte, whose masculine enceint is
        # no word of its own: the adjective of "elle est enceinte" is the participle's).
        past_kept = masculines[lemma] & adjectives or not masculines[lemma] <= nominal
        if ((code == "VX" or (code.startswith("VY") and not past_kept))
                and other_lemmas[form] - masculines[lemma]
                and uses[lemma] < threshold and frequencies.get(form, 0) >= share * (uses[lemma] + 1)):
            rare.add(line)
    return rare


def own_singulars(form, code):
    """The spellings a noun form may have as its own lemma: itself, and for a plural without its final s or x."""
    if code.endswith("P") and form[-1:] in ("s", "x"):
        return {form, form[:-1]}
    return {form}


def noun_lemma_lines(lines, analyse, adjectives_first=frozenset()):
    """Nouns that the lexicon files under another word (carrière under carrier, croisée under croisé, plaine
    under plain), where Apertium's analyser gives the noun its own lemma: the form's
    own singular. Returns (lines to drop, lines to add). A noun line takes that lemma, and a noun-adjective
    line (R) becomes a noun under it, unless the analyser or the lexicon also has the form as an
    adjective, or its lemma is one of `adjectives_first` (moyenne stays the feminine of moyen)."""
    nouns = collections.defaultdict(list)
    adjectives = collections.defaultdict(set)
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if code[:1] in ("S", "R") and lemma != form and lemma not in adjectives_first:
            nouns[form].append((lemma, code, line))
        if code[:1] == "J":
            adjectives[form].add(lemma)
    analyses = analyse(sorted(nouns))
    drop, add = set(), []
    for form, readings in nouns.items():
        noun_lemmas, adjective_lemmas = analyses.get(form, (set(), set()))
        if len(noun_lemmas) != 1:
            continue
        own = next(iter(noun_lemmas))
        for lemma, code, line in readings:
            if reform_key(own) == reform_key(lemma) or own not in own_singulars(form, code):
                # The same lemma, or its spelling of another side of the reform (entraineur, entraîneur).
                continue
            if adjective_lemmas or adjectives[form]:
                # The form is also an adjective (nouvelle, droite, nette): the integration would file the
                # adjective under the noun's lemma, the commoner reading under the rarer one.
                continue
            drop.add(line)
            gender = code[1] if code[0] == "S" else {"M": "M", "F": "F"}.get(code[1], "W")
            add.append(f"{form},{own},S{gender}{code[2]}")
    return drop, add


def feminine_singulars(lines):
    """(lemma, feminine plural) -> its feminine singular, from the lexicon's noun lines: actrices, acteur ->
    actrice. Only a plural whose singular is itself without its final s is paired."""
    singulars = {}
    nouns = {}
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if code[:2] in ("SF", "RF") and code[2:3] in ("S", "X"):
            nouns.setdefault(lemma, set()).add(form)
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if code[:2] in ("SF", "RF") and code[2:3] == "P" and form.endswith("s") and form[:-1] in nouns.get(lemma, ()):
            singulars[(lemma, form)] = form[:-1]
    return singulars


def is_agent_noun(own, lemma):
    """A feminine in -trice of a masculine in -teur (productrice, réalisatrice): a name of a person or a
    machine far more often than an adjective."""
    return own.endswith("trice") and lemma.endswith("teur")


def feminine_noun_lines(lines, analyse, adjectives_first=frozenset(), nouns_first=frozenset()):
    """Feminine nouns under their own lemma, as dictionaries give actrice and joueuse an entry of their own
    beside acteur and joueur: a feminine noun (SF) that the lexicon files under its masculine takes its own
    singular. A feminine noun-adjective (RF: commune, capitale, productrice under commun, capital,
    producteur) takes it only where Apertium's analyser has the noun as a word of its own (commune; Apertium
    files amie under ami), where it is an agent noun in -trice, or where its own singular is one of
    `nouns_first` (amie, veuve, servante: far more often the noun than the adjective): the adjective's
    feminine keeps the masculine lemma elsewhere, and always when that lemma is one of `adjectives_first`
    (bonne, nouvelle under bon, nouveau, though la bonne and la nouvelle are nouns too). Returns (lines to
    drop, lines to add, the forms that are nouns of their own)."""
    singulars = feminine_singulars(lines)
    candidates = {}
    adjective_forms = set()
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if code[:1] in ("J", "R") and lemma in adjectives_first:
            adjective_forms.add(form)
        if code[:2] not in ("SF", "RF"):
            continue
        own = form if code[2:3] in ("S", "X") else singulars.get((lemma, form))
        if own and reform_key(own) != reform_key(lemma):
            candidates.setdefault(form, []).append((own, lemma, code, line))
    adjectives_of_other_lemmas = {line.split(",", 1)[0] for line in lines
                                  if line.rsplit(",", 1)[1].startswith("J")}
    asked = sorted(set(candidates) | adjectives_of_other_lemmas)
    analyses = analyse(asked)
    own_nouns = {form for form in asked
                 if analyses.get(form, (set(), set()))[0] & own_singulars(form, "SFP" if form.endswith("s") else "SFS")
                 and form not in adjective_forms}
    drop, add = set(), []
    for form, readings in candidates.items():
        for own, lemma, code, line in readings:
            if code[0] == "R" and (form in adjective_forms or (form not in own_nouns and own not in nouns_first
                                                                and not is_agent_noun(own, lemma))):
                continue
            drop.add(line)
            add.append(f"{form},{own},{code}")
    return drop, add, own_nouns


def noun_adjective_lines(lines, analyse):
    """Adjectives that the lexicon lacks as nouns though they are nouns as well (le long, le littoral, le
    tranchant), and nouns that it lacks as adjectives (partenaire, indigène): where a form has adjective
    lines and no noun line, and Apertium's analyser gives it a noun of the adjective's own lemma, the
    adjective lines become noun-adjective lines (R); likewise noun lines, where the form has no adjective
    nor verb line and the analyser gives it an adjective of the noun's own lemma. Returns (lines to drop,
    lines to add)."""
    adjectives = collections.defaultdict(list)
    nouns_of = collections.defaultdict(list)
    nominal, adjectival, verbal = set(), set(), set()
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if code[:1] == "J":
            adjectives[form].append((lemma, code, line))
            adjectival.add(form)
        elif code[:1] == "S":
            nouns_of[form].append((lemma, code, line))
            nominal.add(form)
        elif code[:1] == "R":
            nominal.add(form)
            adjectival.add(form)
        elif code[:1] == "V":
            verbal.add(form)
    # A noun that is also a verb form stays a noun: the context rules tell a participle from a noun (il est
    # connu, le connu), not from a noun-adjective.
    asked = sorted({form for form in adjectives if form not in nominal} |
                   {form for form in nouns_of if form not in adjectival and form not in verbal})
    analyses = analyse(asked)
    drop, add = set(), []
    for form in asked:
        nouns, adjs = analyses.get(form, (set(), set()))
        if form not in nominal:
            for lemma, code, line in adjectives[form]:
                if lemma in nouns:
                    drop.add(line)
                    add.append(f"{form},{lemma},R{code[1:]}")
        if form not in adjectival and form not in verbal:
            for lemma, code, line in nouns_of[form]:
                if lemma in adjs:
                    drop.add(line)
                    add.append(f"{form},{lemma},R{'X' if code[1] == 'W' else code[1]}{code[2]}")
    return drop, add


def pronoun_lines(lines, analyse):
    """Forms that the lexicon has only as nouns and Apertium's analyser only as pronouns (uns, unes: the
    plural of the noun un, where French writes the pronoun of les uns, les unes): the noun lines give way
    to one pronoun line under the analyser's lemma. `analyse(forms)` gives for each form the lemmas of its
    analyses when all are pronouns. Returns (lines to drop, lines to add)."""
    nouns = collections.defaultdict(list)
    others = set()
    for line in lines:
        form, _, code = line.split(",", 2)
        if code[:1] == "S":
            nouns[form].append(line)
        else:
            others.add(form)
    asked = sorted(form for form in nouns if form not in others)
    pronouns = analyse(asked)
    drop, add = set(), []
    for form in asked:
        lemmas = pronouns.get(form)
        if lemmas and len(lemmas) == 1:
            drop.update(nouns[form])
            add.append(f"{form},{next(iter(lemmas))},P")
    return drop, add


def apertium_pronoun_lemmas(analyser):
    """A function that gives, for each form all of whose analyses in Apertium's analyser are pronouns, the
    set of their lemmas."""
    def analyse(forms):
        lemmas = {}
        for surface, analyses in run_analyser(analyser, forms):
            readings = analyses.split("/")
            if all("<prn>" in reading for reading in readings):
                lemmas[t.minusculiser(surface)] = {t.minusculiser(r[:r.find("<")]) for r in readings}
        return lemmas
    return analyse


def irregular_plural_lines(lines, analyse):
    """Plural nouns that the lexicon files under themselves though their singular is another word (yeux, whose
    singular is œil; années-lumière, année-lumière): where Apertium's analyser gives the plural one noun
    lemma, or for a hyphenated plural that the analyser lacks, the form with each part's final s or x
    dropped, and the lexicon has it as a singular noun of the same gender, the plural takes it. Returns
    (lines to drop, lines to add)."""
    singular_nouns = set()
    plurals = {}
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if code[:1] == "S" and code[2:3] in ("S", "X") and form == lemma:
            singular_nouns.add((form, code[1]))
        if code[:1] == "S" and code[2:3] == "P" and form == lemma:
            plurals.setdefault(form, []).append((code, line))
    analyses = analyse(sorted(plurals))
    drop, add = set(), []
    for form, readings in plurals.items():
        nouns = analyses.get(form, (set(), set()))[0]
        if not nouns and "-" in form:
            nouns = {"-".join(part[:-1] if part[-1:] in ("s", "x") else part for part in form.split("-"))}
        if len(nouns) != 1:
            continue
        singular = next(iter(nouns))
        for code, line in readings:
            if singular != form and (singular, code[1]) in singular_nouns:
                drop.add(line)
                add.append(f"{form},{singular},{code}")
    return drop, add


def apertium_noun_lemmas(analyser):
    """A function that gives the noun and adjective lemmas of Apertium's analyses of each form."""
    def analyse(forms):
        lemmas = {}
        for surface, analyses in run_analyser(analyser, forms):
            nouns, adjectives = set(), set()
            for reading in analyses.split("/"):
                lemma = t.minusculiser(reading[:reading.find("<")])
                if "<n>" in reading:
                    nouns.add(lemma)
                if "<adj>" in reading:
                    adjectives.add(lemma)
            lemmas[t.minusculiser(surface)] = (nouns, adjectives)
        return lemmas
    return analyse


def run_analyser(analyser, forms):
    """Pairs (surface, analyses) of Apertium's analyser for the forms, one a line; unknown forms left out."""
    if not forms:
        return []
    text = "".join(f + "\n" for f in forms)
    out = subprocess.run(["lt-proc", analyser], input=text, check=True, capture_output=True,
                         encoding="utf-8").stdout
    return [(surface, analyses) for surface, analyses in re.findall(r"\^([^/$]*)/([^$]*)\$", out)
            if not analyses.startswith("*")]


def lemma_of(line):
    return line.split(",", 2)[1]


def apertium_tags(analyser):
    """A function that gives the tags of Apertium's analyses of each form (None for a form it lacks)."""
    def analyse(forms):
        tags = {}
        for surface, analyses in run_analyser(analyser, forms):
            tags.setdefault(t.minusculiser(surface), set()).update(re.findall(r"<([a-z0-9_]+)>", analyses))
        return tags
    return analyse


ROMAN_DIGITS = [(1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"), (50, "L"),
                (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")]


def roman(n):
    out = []
    for value, digits in ROMAN_DIGITS:
        while n >= value:
            out.append(digits)
            n -= value
    return "".join(out)


def roman_numerals(highest=3999):
    return [roman(n) for n in range(1, highest + 1)]


def abbreviation_entries(abbreviations, lemmas):
    """The abbreviations of the segmentation's list (and of the lemma list) as its look-ups meet them: with
    the full stop that the segmentation joins to them (m. of "M. Dupont", etc. before a small letter), and
    bare, as they stand before a capital, a number or a sign (Mme, MM, etc at the end of a sentence). One
    letter bare is a letter, not an abbreviation. The lemma is the full word where the list gives one."""
    for abbreviation in list(abbreviations) + [a for a in lemmas if a not in abbreviations]:
        lemma = lemmas.get(abbreviation, abbreviation)
        yield abbreviation + ".", lemma, "ABR"
        if len(abbreviation) > 1:
            yield abbreviation, lemma, "ABR"


# The full word of an elided form, where it is not the elided form followed by "e" (l' le, qu' que).
ELIDED_FULL_WORDS = {"ç": "ça"}


def elided_entries(elided, lines):
    """An elided form of the segmentation's list that the lexicon lacks (ç' of ç'a été) takes the readings
    of its full word."""
    readings = collections.defaultdict(list)
    for line in lines:
        form, _, code = line.split(",", 2)
        readings[form].append(code)
    for word in elided:
        full = ELIDED_FULL_WORDS.get(word, word + "e")
        for code in readings.get(full, []):
            yield word + "'", full, code


def roman_entries(wanted=None):
    for numeral in roman_numerals():
        if wanted is None or numeral in wanted:
            yield numeral, numeral, "U"


# Spellings current before the Académie's dictionary of 1878, common in the novels of the century:
# é before a syllable with a mute e (piége, collége, avénement), ë in poëte, î and û in remercîment and
# dévoûment.
OLD_SPELLINGS = [("ège", "ége"), ("ènement", "énement"), ("oè", "oë"), ("iement", "îment"), ("uement", "ûment")]


def old_spelling_entries(lines):
    for line in lines:
        form, lemma, code = line.split(",", 2)
        old = form
        for modern, former in OLD_SPELLINGS:
            old = old.replace(modern, former)
        if old != form:
            yield old, lemma, code


def capital_e_entries(lines):
    """The spelling under which a word written with a capital E without its accent (Erreur, Etes at the start
    of a sentence) is looked up: the workbench's lower-casing gives that E the accent its next letters make
    likely, which misses erreur (érreur), êtes (étes) and éphémère (ephémère)."""
    for line in lines:
        form, lemma, code = line.split(",", 2)
        if form[:1] in ("e", "é", "è", "ê"):
            looked_up = t.minusculiser("E" + form[1:])
            if looked_up != form:
                yield looked_up, lemma, code


def proper_noun_entries(att_lines, tokenizer, wanted=None):
    """The proper nouns of Apertium's analyser that the segmentation keeps as one token (Saint-Germain, not
    N'Djamena)."""
    for section in convert_compounds.read_att(att_lines):
        for surface, analysis in convert_compounds.single_token_paths(section, "<np>"):
            lemma = analysis[:analysis.find("<")]
            if "+" in analysis or (wanted is not None and lemma not in wanted):
                continue
            surface = convert_compounds.straight_apostrophes(surface)
            if t.encodable(surface) and len(tokenizer.words(surface)) == 1:
                # A lemma of several words (New York of New-York) cannot stand in a tag: the form stands for it.
                lemma = surface if " " in lemma else convert_compounds.straight_apostrophes(lemma)
                yield surface, lemma, "N"


def read_abbreviation_lemmas(path):
    """Lines "abbreviation TAB lemma" (UTF-8) of the lemma list."""
    lemmas = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                abbreviation, _, lemma = line.partition("\t")
                lemmas[abbreviation] = lemma
    return lemmas


def read_pairs(path):
    """Lines "form TAB code prefix [TAB lemma]" (UTF-8) of the list of rare homographs, as triples (form,
    prefix, set of lemmas or None for any lemma); lines beginning with "#" are comments."""
    triples = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (2, 3) or not all(fields):
                raise ValueError(f"{path}: line not of the form form TAB code [TAB lemma]: {line!r}")
            triples.append((fields[0], fields[1], {fields[2]} if len(fields) == 3 else None))
    return triples


def read_frequencies(path):
    """Lines "form TAB count" (UTF-8) of the frequency list of the novels, as a dict."""
    counts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            form, _, count = line.rstrip("\n").partition("\t")
            if form and count.isdigit():
                counts[form] = int(count)
    return counts


def read_words(path, comments=False):
    """The non-empty lines of a UTF-8 list; with `comments`, lines beginning with "#" are left out."""
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not (comments and line.startswith("#"))]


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


def overfull_buckets(lines, limit=BUCKET_LIMIT):
    """The buckets ((length class, letter class), forms) that would hold more forms than the workbench loads."""
    return sorted((key, n) for key, n in bucket_sizes(lines).items() if n > limit)


def report_lines(conv, seconds):
    per_category = collections.Counter(category_of(line.rsplit(",", 1)[1]) for line in conv.lines)
    forms = {line.split(",", 1)[0] for line in conv.lines}
    sizes = bucket_sizes(conv.lines)
    (big_key, big) = max(sizes.items(), key=lambda kv: kv[1]) if sizes else ((0, 0), 0)
    out = [f"Lignes d'apports : {len(conv.lines)}", f"Formes distinctes : {len(forms)}", "Par catégorie :"]
    out += [f"  {cat}\t{n}" for cat, n in sorted(per_category.items())]
    out.append("Lignes ajoutées hors du lexique :")
    out += [f"  {source}\t{n}" for source, n in sorted(conv.supplemented.items())]
    out.append("Lemmes changés :")
    out += [f"  {why}\t{n}" for why, n in sorted(conv.relemmatised.items())]
    out.append("Formes écartées, par raison :")
    out += [f"  {why}\t{n}" for why, n in sorted(conv.skipped.items())]
    out.append(f"Mots de locution : {len(conv.locution_words)}")
    out.append(f"Seau le plus plein : {t.bucket_file_name(*big_key) if big else '-'} ({big} formes)")
    out.append(f"Verbes classés : {len(conv.verb_class_lines()) - 1}")
    out.append(f"Durée : {seconds:.1f} s")
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True, help="folder that receives the contribution file")
    parser.add_argument("--prefixes", help="UTF-8 list of the prefixes the segmentation cuts off, one a line")
    parser.add_argument("--lists", default=LISTS,
                        help="folder of the word lists (elide.txt, postclit.txt, ABREVIATIONS.txt, "
                             "ABREVIATIONS_LEMMES.txt)")
    parser.add_argument("--analyser", default=convert_compounds.ANALYSER,
                        help="Apertium analyser whose proper nouns complete the lexicon")
    parser.add_argument("--frequencies", default=os.path.join(LISTS, "FILTRAGE_ELTEC_FRA.txt"),
                        help="UTF-8 list of the novels' forms with their counts, which tells the rare verbs")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--first", type=int, help="keep only the first N lemmas of the lexicon")
    group.add_argument("--lemmas", help="keep only the lemmas listed in this UTF-8 file, one a line")
    parser.add_argument("--log", help="UTF-8 file to which the detailed figures are appended")
    args = parser.parse_args(argv)

    with progress.Progress() as shown:
        return convert(args, shown)


def convert(args, shown):
    started = time.monotonic()
    own_nouns = frozenset()
    adjectives_first = frozenset(read_words(os.path.join(args.lists, ADJECTIVES_FIRST_FILE), comments=True))
    nouns_first = frozenset(read_words(os.path.join(args.lists, NOUNS_FIRST_FILE), comments=True))
    lemmas = read_words(args.lemmas) if args.lemmas else None
    # In a slice, the numerals and proper nouns are those of the lemmas asked for.
    wanted = set(lemmas) if lemmas is not None else (set() if args.first is not None else None)
    elided = read_words(os.path.join(args.lists, "elide.txt"))
    postclitics = read_words(os.path.join(args.lists, "postclit.txt"))
    abbreviation_lemmas = read_abbreviation_lemmas(os.path.join(args.lists, "ABREVIATIONS_LEMMES.txt"))
    conv = Converter(elided, postclitics, abbreviation_lemmas)
    shown.part("lecture du lexique", unit="entrées")
    for form, lemma, tags in select_entries(read_lexicon(), args.first, lemmas):
        conv.add_entry(form, lemma, tags)
        shown.done += 1
    if args.prefixes:
        conv.add_prefixes(read_words(args.prefixes))
    shown.part("regroupement des lectures")
    conv.settle()
    if wanted is None or wanted:
        shown.part("lectures rares et lemmes des noms")
        listed = read_pairs(os.path.join(args.lists, RARE_HOMOGRAPHS_FILE))
        conv.drop(rare_homograph_lines(conv.lines, apertium_tags(args.analyser), listed),
                  "homographe rare d'un mot grammatical")
        frequencies = read_frequencies(args.frequencies)
        conv.drop(rare_verb_lines(conv.lines, frequencies),
                  "forme d'un verbe rare homographe d'un nom ou d'un adjectif")
        nouns = apertium_noun_lemmas(args.analyser)
        drop, add = noun_lemma_lines(conv.lines, nouns, adjectives_first)
        conv.drop(drop, "nom rangé sous un autre mot (remplacé par le nom sous son propre lemme)")
        conv.add_lines(add)
        drop, add, own_nouns = feminine_noun_lines(conv.lines, nouns, adjectives_first, nouns_first)
        conv.drop(drop, "nom féminin rangé sous son masculin (remplacé par le nom sous son propre lemme)")
        conv.add_lines(add)
        drop, add = irregular_plural_lines(conv.lines, nouns)
        conv.drop(drop, "pluriel rangé sous lui-même (remplacé par le pluriel sous son singulier)")
        conv.add_lines(add)
        shown.part("noms-adjectifs et pronoms")
        drop, add = noun_adjective_lines(conv.lines, nouns)
        conv.drop(drop, "adjectif qui est aussi un nom (remplacé par un nom-adjectif)")
        conv.add_lines(add)
        drop, add = pronoun_lines(conv.lines, apertium_pronoun_lemmas(args.analyser))
        conv.drop(drop, "nom qui n'est qu'un pronom pour Apertium (remplacé par le pronom)")
        conv.add_lines(add)
        # After the nouns have their own lemmas, which tell a noun of its own from the participle used as one.
        shown.part("participes des verbes inusités")
        conv.drop(rare_participle_lines(conv.lines, frequencies),
                  "participe d'un verbe inusité homographe d'un nom ou d'un adjectif")
    lexicon_lines = list(conv.lines)
    shown.part("formes hors du lexique")
    conv.add_supplement("abréviations",
                        abbreviation_entries(read_words(os.path.join(args.lists, "ABREVIATIONS.txt")),
                                             abbreviation_lemmas))
    conv.add_supplement("chiffres romains", roman_entries(wanted))
    conv.add_supplement("formes élidées", elided_entries(elided, lexicon_lines))
    conv.add_supplement("graphies d'avant 1878", old_spelling_entries(lexicon_lines))
    conv.add_supplement("E capital sans accent", capital_e_entries(lexicon_lines))
    if wanted is None or wanted:
        shown.part("noms propres d'Apertium")
        att = subprocess.run(["lt-print", args.analyser], check=True, capture_output=True).stdout
        tokenizer = convert_compounds.Tokenizer(elided, postclitics)
        proper = list(proper_noun_entries(att.decode("utf-8").splitlines(True), tokenizer, wanted))
        conv.add_proper_homographs(proper, frequencies)
        conv.add_rare_noun_names(frequencies)
        conv.add_supplement("noms propres d'Apertium", proper)
    shown.part("mise en ordre des lignes")
    conv.finish(own_nouns, adjectives_first)
    full = overfull_buckets(conv.lines)
    if full:
        names = ", ".join(f"{t.bucket_file_name(*key)} ({n})" for key, n in full)
        print(f"Seaux trop pleins pour le dictionnaire (plus de {BUCKET_LIMIT} formes) : {names}", file=sys.stderr)
        return 1
    shown.part("écriture des fichiers")
    os.makedirs(args.out, exist_ok=True)
    t.write_lines(os.path.join(args.out, CONTRIBUTION_FILE), conv.lines)
    t.write_lines(os.path.join(args.out, LOCUTION_WORDS_FILE), sorted(conv.locution_words))
    t.write_lines(os.path.join(args.out, VERB_CLASS_FILE), conv.verb_class_lines())
    t.write_lines(os.path.join(args.out, DIAERESIS_FILE), conv.diaeresis_lines())
    t.write_lines(os.path.join(args.out, NUMBER_WORDS_FILE), sorted(conv.number_words))
    seconds = time.monotonic() - started
    report = report_lines(conv, seconds)
    t.write_lines(os.path.join(args.out, REPORT_FILE), report)
    progress.append_log(args.log, "Conversion du lexique des formes simples", report)
    forms = len({line.split(",", 1)[0] for line in conv.lines})
    print(f"Formes simples : {progress.grouped(len(conv.lines))} lignes d'apports, "
          f"{progress.grouped(forms)} formes distinctes ({seconds:.0f} s).")
    return 0

if __name__ == "__main__":
    sys.exit(main())
