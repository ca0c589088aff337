"""Scoring the automatic pass against a gold standard in CoNLL-U (lemmas and universal parts of speech).

Alignment. The raw corpus holds one gold sentence a line, so the n-th text line of the tagged text is the
n-th gold sentence. Inside a sentence the word tags of the workbench and the gold tokens (a contraction such
as "du" = de + le counts as the one surface token it is) are laid end to end without blanks; a workbench
word aligns with a gold token when both cover the same characters. Characters are compared lower-cased,
with "œ" read as "oe" and curly apostrophes as straight ones, and any character Windows-1252 lacks as "?"
(as the raw corpus writes it).

States of an aligned word, from its l= value (the pass's own reading of its tags):
  unknown      no l= value;
  ambiguous    several dictionary analyses joined by "/";
  grammatical  the undecided grammatical-word codes "_O" and "_O*" that the dictionary application gives;
  settled      one lemma and category.

Accuracy is measured on the settled words: the lemma, and the lemma with a compatible category. The gold
and the workbench follow different conventions in places; every mapping is in the tables below and applies
to all tokens alike.
"""

from dataclasses import dataclass, field
from difflib import SequenceMatcher

# Universal part of speech -> the category codes of the workbench that stand for it (a code matches when
# the category begins with one of them). "ABR" is the category of abbreviations (M. for monsieur).
CATEGORIES = {
    "NOUN": ("S", "R", "ABR"),
    "PROPN": ("N", "ABR"),
    "ADJ": ("J", "R"),
    "VERB": ("V",),
    "AUX": ("V",),
    "ADV": ("A",),
    "DET": ("D",),
    "PRON": ("P",),
    "ADP": ("B",),
    "CCONJ": ("CC",),
    "SCONJ": ("CS",),
    "NUM": ("U",),
    "INTJ": ("M",),
    "PART": ("A",),
}
# X and SYM (foreign words, symbols) accept any category. UD does not lemmatise foreign words: the gold
# gives an X token its own form as lemma, or "_"; any lemma counts there.
ANY_CATEGORY = ("X", "SYM")

# Gold lemmas of grammatical words -> the workbench lemmas that stand for them, where UD follows a
# convention of its own: personal pronouns take their strong form (il, le -> lui; se -> soi; je, me -> moi;
# elle-même -> lui-même), every possessive determiner the lemma "son" (ma, notre, leurs ...: mon, notre, leur
# in the dictionaries), and the plural indefinite and the partitive articles the lemma "un" (des, de).
# Applied to gold DET and PRON tokens only. The dictionaries' own lemmas (la, les under le; cette under ce; celle under celui) are
# no convention of the gold and are not mapped.
GRAMMATICAL_LEMMAS = {
    "son": {"mon", "ton", "notre", "votre", "leur"},
    "un": {"des", "de"},
    "lui": {"il", "elle", "le", "la"},
    "eux": {"ils", "elles", "le", "les", "leur"},
    "soi": {"se"},
    "moi": {"je", "me"},
    "toi": {"tu", "te"},
    "lui-même": {"elle-même"},
    "eux-mêmes": {"elles-mêmes"},
}

# Contractions (du = de + le, auxquels = à + lesquels): UD writes the parts; the workbench lemmatises the
# contraction as the word it is, under its own form or, inflected, under its masculine singular.
CONTRACTION_LEMMAS = {
    "auxquels": "auquel",
    "auxquelles": "auquel",
    "desquels": "duquel",
    "desquelles": "duquel",
}

# Past participles: UD calls an adjectival participle ADJ with the adjective as lemma (uni, issu) and a
# verbal one VERB with the verb as lemma; the workbench has the participle reading of the verb (category V,
# inflection code beginning with "y": unir, issir) and, for many, an adjective reading. For a gold token
# that carries VerbForm=Part, or a gold ADJ that the workbench settles on a participle reading, either
# reading counts as the right category and lemma, whichever UD chose.
PARTICIPLE_UPOS = ("ADJ", "VERB", "AUX")

# Words whose part of speech French grammar and UD name differently: the workbench follows the grammars
# (donc a coordinating conjunction, tout before an article and quel determiners, différents before a noun
# an adjective, voire and peu adverbs, oui and non adverbs of affirmation and negation, la plupart a
# pronoun).
# Words that stand only in locutions (afin de, auprès de, parce que, quant à, vis-à-vis de) take the
# locution's category in the workbench (preposition, conjunction) and ADV in UD.
WORD_CATEGORIES = {
    ("donc", "ADV"): ("CC",),
    ("tout", "ADJ"): ("D",),
    ("quel", "ADJ"): ("D",),
    ("différent", "DET"): ("J",),
    ("oui", "INTJ"): ("A",),
    ("non", "INTJ"): ("A",),
    ("voire", "CCONJ"): ("A",),
    ("peu", "NOUN"): ("A",),
    ("plupart", "NOUN"): ("P",),
    ("afin", "ADV"): ("B",),
    ("auprès", "ADV"): ("B",),
    ("parce", "ADV"): ("CS",),
    ("quant", "ADV"): ("B",),
    ("vis-à-vis", "ADV"): ("B",),
}

# "avant de" before an infinitive: French grammars call it a prepositional locution (as afin de), and the
# workbench gives avant the preposition's category; UD writes avant ADV there and de a mark of the clause.
# Only avant followed in the gold by de or d' is concerned: a bare adverb (prévenu avant) stays an adverb.
LOCUTION_FIRST_WORDS = {
    ("avant", "ADV"): (("de", "d'"), ("B",)),
}

# Fixed locutions (afin de, parce que, quant à, auprès de): UD gives the first word a part of speech of its
# own (ADV) and links the others to it; the workbench gives that word the locution's category (preposition,
# conjunction, adverb). For a gold token that heads a "fixed" relation, those categories count as right.
LOCUTION_CATEGORIES = ("B", "CS", "CC", "A")

# Proper nouns: UD gives a proper noun its form as written as lemma (Egypte, Etats-Unis), and French texts
# often leave the accent off a capital E; the workbench's lower-casing gives such an initial its accent back
# (égypte), as the name has it (Égypte). A plain initial E of a gold proper noun's lemma matches an initial
# é, è or ê of the workbench's lemma, the rest of the lemma being equal.
CAPITAL_E_ACCENTS = ("é", "è", "ê")

CONTENT_UPOS = ("NOUN", "VERB", "ADJ", "ADV", "PROPN")

PUNCTUATION = ("PUNCT",)


@dataclass
class GoldToken:
    form: str
    lemmas: tuple          # one lemma, or the lemmas of the parts of a contraction
    upos: tuple            # likewise
    participle: bool = False
    heads_fixed: bool = False
    next_form: str = ""    # the form of the next gold token, lower-cased ("" at the end of the sentence)

    @property
    def is_content(self):
        return len(self.upos) == 1 and self.upos[0] in CONTENT_UPOS


@dataclass
class WordTag:
    form: str
    l_value: object        # str, or None when the tag has no l=
    x_value: str = ""

    @property
    def state(self):
        value = self.l_value
        if not value:
            return "unknown"
        slash, dot = value.find("/"), value.find(".")
        if slash >= 0 and 0 <= dot < slash:
            return "ambiguous"
        if value.endswith("_O") or value.endswith("_O*"):
            return "grammatical"
        return "settled"

    def lemma_category(self):
        lemma, _, category = self.l_value.rpartition("_")
        return lemma, category


def read_conllu(text):
    """The sentences of a CoNLL-U text: lists of GoldToken, contractions as one token."""
    sentences = []
    for block in text.split("\n\n"):
        tokens = _read_sentence(block.splitlines())
        if tokens:
            sentences.append(tokens)
    return sentences


def _read_sentence(lines):
    fixed_heads = set()
    for line in lines:
        cols = line.split("\t")
        if len(cols) >= 8 and cols[7] == "fixed":
            fixed_heads.add(cols[6])
    tokens, pending = [], None
    for line in lines:
        if not line:
            continue
        if line.startswith("#"):
            continue
        cols = line.split("\t")
        ident = cols[0]
        if "." in ident:
            continue  # empty nodes carry no surface
        if "-" in ident:
            first, last = (int(n) for n in ident.split("-"))
            pending = {"form": cols[1], "last": last, "lemmas": [], "upos": []}
            continue
        participle = "VerbForm=Part" in cols[5]
        heads_fixed = ident in fixed_heads
        if pending is not None and int(ident) <= pending["last"]:
            pending["lemmas"].append(cols[2])
            pending["upos"].append(cols[3])
            if int(ident) == pending["last"]:
                tokens.append(GoldToken(pending["form"], tuple(pending["lemmas"]), tuple(pending["upos"])))
                pending = None
            continue
        tokens.append(GoldToken(cols[1], (cols[2],), (cols[3],), participle, heads_fixed))
    for token, following in zip(tokens, tokens[1:]):
        token.next_form = _fold(following.form)
    return tokens


def _fold(text):
    out = []
    for ch in text.lower():
        if ch in "’‘":
            ch = "'"
        elif ch == "œ":
            ch = "oe"
        elif ch == "æ":
            ch = "ae"
        else:
            try:
                ch.encode("cp1252")
            except UnicodeEncodeError:
                ch = "?"
        out.append(ch)
    return "".join(out)


def _spans(pieces):
    spans, at = [], 0
    for piece in pieces:
        spans.append((at, at + len(piece)))
        at += len(piece)
    return spans, at


def align(words, gold):
    """Pairs (word index, gold index) of the workbench words and gold tokens that cover the same characters.
    `words` are forms (punctuation tags included, so that positions stay right), `gold` gold forms."""
    w_text = [_fold("".join(w.split())) for w in words]
    g_text = [_fold("".join(g.split())) for g in gold]
    w_spans, _ = _spans(w_text)
    g_spans, _ = _spans(g_text)
    a, b = "".join(w_text), "".join(g_text)
    if a == b:
        w_to_g = list(range(len(a) + 1))
    else:
        # Map every workbench character offset to a gold one through the matching blocks; offsets outside a
        # block map to nothing, so the words around a difference do not align.
        w_to_g = [None] * (len(a) + 1)
        for block in SequenceMatcher(None, a, b, autojunk=False).get_matching_blocks():
            for k in range(block.size + 1):
                w_to_g[block.a + k] = block.b + k
    by_span = {span: j for j, span in enumerate(g_spans)}
    pairs = []
    for i, (start, end) in enumerate(w_spans):
        s, e = w_to_g[start], w_to_g[end]
        if s is None or e is None:
            continue
        j = by_span.get((s, e))
        if j is not None:
            pairs.append((i, j))
    return pairs


def _norm_lemma(lemma):
    lemma = _fold(lemma)
    # Elided words: the workbench writes the full word (jusque for jusqu'), UD mostly too.
    if lemma.endswith("'") and len(lemma) > 1:
        lemma = lemma[:-1] + "e"
    return lemma


def participle_convention(token, upos, category, x_value):
    if token.participle and upos in PARTICIPLE_UPOS and category[:1] in ("V", "J", "R"):
        return True
    return upos == "ADJ" and category == "V" and x_value.startswith("y")


def category_matches(token, gold_lemma, upos, category, x_value):
    if upos in ANY_CATEGORY or participle_convention(token, upos, category, x_value):
        return True
    if token.heads_fixed and any(category.startswith(code) for code in LOCUTION_CATEGORIES):
        return True
    codes = CATEGORIES.get(upos, ()) + WORD_CATEGORIES.get((_fold(gold_lemma), upos), ())
    followers, locution_codes = LOCUTION_FIRST_WORDS.get((_fold(gold_lemma), upos), ((), ()))
    if token.next_form in followers:
        codes += locution_codes
    return any(category.startswith(code) for code in codes)


def lemma_matches(token, gold_lemma, upos, lemma, category, x_value):
    g, w = _norm_lemma(gold_lemma), _norm_lemma(lemma)
    if g == w:
        return True
    if upos in ("DET", "PRON") and w in {_norm_lemma(x) for x in GRAMMATICAL_LEMMAS.get(g, ())}:
        return True
    if category == "ABR" and g == _fold(token.form):
        return True  # UD keeps an abbreviation as its lemma (M.), the workbench writes the word (monsieur)
    if upos == "X" and gold_lemma in (token.form, "_"):
        return True
    if upos == "PROPN" and gold_lemma[:1] == "E" and w[:1] in CAPITAL_E_ACCENTS and g[1:] == w[1:]:
        return True
    return participle_convention(token, upos, category, x_value)


def judge(word, token):
    """(lemma right, lemma and category right) for a settled word against its gold token. A contraction is
    right when any of its parts is (the workbench gives du its own lemma du, or de, as a determiner or a
    preposition); its surface form, or the lemma of CONTRACTION_LEMMAS, also counts as a lemma."""
    lemma, category = word.lemma_category()
    lemma_ok = both_ok = False
    for gold_lemma, upos in zip(token.lemmas, token.upos):
        lem = lemma_matches(token, gold_lemma, upos, lemma, category, word.x_value)
        cat = category_matches(token, gold_lemma, upos, category, word.x_value)
        lemma_ok = lemma_ok or lem
        both_ok = both_ok or (lem and cat)
    if len(token.lemmas) > 1 and _norm_lemma(lemma) in (_fold(token.form),
                                                        CONTRACTION_LEMMAS.get(_fold(token.form))):
        lemma_ok = True
        both_ok = both_ok or any(category_matches(token, g, u, category, word.x_value)
                                 for g, u in zip(token.lemmas, token.upos))
    return lemma_ok, both_ok


@dataclass
class Scores:
    words: int = 0
    states: dict = field(default_factory=lambda: {"settled": 0, "grammatical": 0, "ambiguous": 0,
                                                   "unknown": 0})
    unknown_not_propn: int = 0
    settled_lemma_ok: int = 0
    settled_both_ok: int = 0
    content_settled: int = 0
    content_lemma_ok: int = 0
    content_both_ok: int = 0
    unaligned_words: int = 0
    sentences_misaligned: int = 0
    errors: list = field(default_factory=list)
    undecided: list = field(default_factory=list)
    unknown_forms: list = field(default_factory=list)
    unknown_foreign: list = field(default_factory=list)  # the unknown forms the gold calls foreign (X)

    def share(self, n):
        return n / self.words if self.words else 0.0


def score(sentences, tagged_lines):
    """Scores the word tags of the tagged lines (lists of WordTag and PunctTag, one list a gold sentence)
    against the gold sentences."""
    s = Scores()
    if len(sentences) != len(tagged_lines):
        raise ValueError(f"{len(tagged_lines)} tagged lines for {len(sentences)} gold sentences")
    for gold, tokens in zip(sentences, tagged_lines):
        forms = [t.form for t in tokens]
        pairs = align(forms, [g.form for g in gold])
        aligned = {i for i, _ in pairs}
        unaligned = sum(1 for i, t in enumerate(tokens) if isinstance(t, WordTag) and i not in aligned)
        s.unaligned_words += unaligned
        s.sentences_misaligned += unaligned > 0
        for i, j in pairs:
            word, token = tokens[i], gold[j]
            if not isinstance(word, WordTag):
                continue
            s.words += 1
            state = word.state
            s.states[state] += 1
            if state == "unknown":
                if "PROPN" not in token.upos:
                    s.unknown_not_propn += 1
                    s.unknown_forms.append(word.form)
                    if "X" in token.upos:
                        s.unknown_foreign.append(word.form)
            elif state in ("ambiguous", "grammatical"):
                s.undecided.append((word.form, word.l_value))
            else:
                lemma_ok, both_ok = judge(word, token)
                s.settled_lemma_ok += lemma_ok
                s.settled_both_ok += both_ok
                if token.is_content:
                    s.content_settled += 1
                    s.content_lemma_ok += lemma_ok
                    s.content_both_ok += both_ok
                if not both_ok:
                    s.errors.append((word.form, word.l_value, "/".join(token.lemmas), "/".join(token.upos)))
    return s


def parse_tagged_line(line):
    """The tokens of one tagged line (str), in order: WordTag for a "<M " tag; PunctTag for a punctuation
    tag "<PC " and for the other token tags ("<MC ", "<MN ", "<MK "), which are not scored but keep the
    characters they cover in the alignment."""
    tokens = []
    at = 0
    while True:
        start = line.find("<", at)
        if start < 0:
            break
        end = line.find(">", start)
        if end < 0:
            break
        tag = line[start:end + 1]
        at = end + 1
        kind = tag[1:tag.find(" ")] if " " in tag else ""
        attrs = _attributes(tag)
        if kind == "M":
            tokens.append(WordTag(attrs.get("f", ""), attrs.get("l"), attrs.get("x", "")))
        elif kind in ("PC", "MC", "MN", "MK"):
            form = attrs.get("f", "").replace("_", "")
            tokens.append(PunctTag(form))
    return tokens


@dataclass
class PunctTag:
    form: str


def _attributes(tag):
    attrs = {}
    for piece in tag[1:-1].split(" "):
        name, eq, value = piece.partition("=")
        if eq and name not in attrs:
            attrs[name] = value
    return attrs

