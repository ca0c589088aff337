#!/usr/bin/python3
"""Turns the multi-word forms of Apertium's French analyser (apertium-fra-cat) into a file of new sequences
for the workbench's compound integration: "words,lemma.CAT:FLEX", a TAB, then "1" (ambiguous, half amb)
or "2" (non-ambiguous, half namb); Windows-1252 with CR LF.

The analyser is read as text through `lt-print` (AT&T lines: state, next state, input, output) and every
acyclic path is listed; the parts of the transducer that loop (number and address patterns) are left out,
and so are paths whose surface holds no blank.

A compound is ambiguous (it is also an ordinary sequence of words, so the tagging must not join it
blindly) when every word of it is a simple form of the lexicon and its category is not a noun: adverbial,
prepositional, conjunctive, adjectival and verbal locutions keep the grammar of their words and those words
commonly stand side by side in their own sense (en fait, bien que, a lieu). A noun compound (pomme de terre,
chemin de fer), or a locution holding a word that exists only inside locutions (parce que, a priori, au fur
et à mesure: a word missing from the lexicon, or one of MOTS_DE_LOCUTION.txt beside it), is not ambiguous.

Usage: /usr/bin/python3 resources/convert_compounds.py --lexicon APPORTS_FORMES_SIMPLES.txt --lists DIR
       --out DIR [--locution-words FILE] [--analyser FILE | --att FILE] [--first N | --lemmas FILE]
"""

import argparse
import collections
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp1252_text as t  # noqa: E402
import progress  # noqa: E402

ANALYSER = "/usr/share/apertium/apertium-fra-cat/fra-cat.automorf.bin"
SEQUENCES_FILE = "SEQUENCES_NOUVELLES.txt"
# Written by the lexicon converter beside its contribution file: the simple forms that exist only inside
# locutions (parce, afin), which leave a locution holding them unambiguous.
LOCUTION_WORDS_FILE = "MOTS_DE_LOCUTION.txt"
REPORT_FILE = "rapport_composes.txt"
EPSILON = "ε"
APOSTROPHES = "’ʼ´`‘"
# Characters after which the segmentation may start a new token: a blank, or the apostrophe of an
# elided word (d'ailleurs is two tokens for it, d' and ailleurs).
CUTS = set(" '" + APOSTROPHES)

PERSON = {("p1", "sg"): "1", ("p2", "sg"): "2", ("p3", "sg"): "3",
          ("p1", "pl"): "4", ("p2", "pl"): "5", ("p3", "pl"): "6"}
# Tense letters of the dictionary's verb codes (present a, imperfect b, simple past c, future d,
# present subjunctive e, imperfect subjunctive g, conditional h, imperative i).
TENSE = {"pri": "a", "pii": "b", "ifi": "c", "fti": "d", "prs": "e", "pis": "g", "cni": "h", "imp": "i"}
VERB_TAGS = {"vblex", "vbser", "vbhaver", "vbmod"}
GENDER_NOUN = {"m": "M", "f": "F", "mf": "W", "nt": "W"}
GENDER_ADJ = {"m": "m", "f": "f", "mf": "x", "nt": "x"}
NUMBER = {"sg": "s", "pl": "p", "sp": "x"}


def read_att(lines):
    """Sections of an AT&T listing: each a dict with transitions by state and the set of final states."""
    sections = []
    current = {"arcs": collections.defaultdict(list), "finals": set()}
    for line in lines:
        line = line.rstrip("\n")
        if line == "--":
            sections.append(current)
            current = {"arcs": collections.defaultdict(list), "finals": set()}
            continue
        fields = line.split("\t")
        if len(fields) >= 4:
            current["arcs"][int(fields[0])].append((int(fields[1]), fields[2], fields[3]))
        elif fields and fields[0] != "":
            current["finals"].add(int(fields[0]))
    sections.append(current)
    return sections


def cyclic_states(arcs):
    """States that lie on a cycle (Tarjan's strongly connected components, without recursion)."""
    index, low, on_stack, stack, result = {}, {}, set(), [], set()
    counter = 0
    states = set(arcs) | {dst for edges in arcs.values() for dst, _, _ in edges}
    for root in states:
        if root in index:
            continue
        work = [(root, 0)]
        while work:
            state, i = work.pop()
            if i == 0:
                index[state] = low[state] = counter
                counter += 1
                stack.append(state)
                on_stack.add(state)
            edges = arcs.get(state, [])
            recursed = False
            while i < len(edges):
                dst = edges[i][0]
                i += 1
                if dst not in index:
                    work.append((state, i))
                    work.append((dst, 0))
                    recursed = True
                    break
                if dst in on_stack:
                    low[state] = min(low[state], index[dst])
            if recursed:
                continue
            if low[state] == index[state]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == state:
                        break
                if len(component) > 1 or any(dst == state for dst, _, _ in arcs.get(state, [])):
                    result.update(component)
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[state])
    return result


def _acyclic_order(arcs, loops):
    """The states reachable from 0 outside the loops, each after every state it leads to."""
    order, seen, work = [], set(), [(0, False)]
    while work:
        state, done = work.pop()
        if done:
            order.append(state)
            continue
        if state in seen:
            continue
        seen.add(state)
        work.append((state, True))
        work.extend((dst, False) for dst, _, _ in arcs.get(state, []) if dst not in loops and dst not in seen)
    return order


def _marked_paths(arcs, finals, loops, can_end, can_mark, mark):
    """Depth-first walk of the paths from state 0 outside the loops that end marked. `mark(marked, sym_in,
    sym_out)` says whether the path is marked after an arc (None: the arc is not taken); a branch that can
    no longer end marked (`can_end`, `can_mark` of its states) is pruned."""
    surface, analysis = [], []
    stack = [[0, 0, False]]
    while stack:
        frame = stack[-1]
        state, marked = frame[0], frame[2]
        edges = arcs.get(state, [])
        advanced = False
        while frame[1] < len(edges):
            dst, sym_in, sym_out = edges[frame[1]]
            frame[1] += 1
            if dst in loops:
                continue
            now = mark(marked, sym_in, sym_out)
            if now is None or not (can_mark.get(dst, False) or (now and can_end.get(dst, False))):
                continue
            surface.append("" if sym_in == EPSILON else sym_in)
            analysis.append("" if sym_out == EPSILON else sym_out)
            stack.append([dst, 0, now])
            if now and dst in finals:
                yield "".join(surface), "".join(analysis)
            advanced = True
            break
        if not advanced:
            stack.pop()
            if surface:
                surface.pop()
                analysis.pop()


def blank_paths(section):
    """Every (surface, analysis) of an acyclic path of the section whose surface holds a blank or an
    apostrophe, the characters at which the segmentation cuts a form into several tokens."""
    arcs, finals = section["arcs"], section["finals"]
    if 0 not in arcs:
        return
    loops = cyclic_states(arcs)
    if 0 in loops:
        return
    # Which states can still end a path, and which can still end one that crosses a blank:
    # a depth-first walk prunes every branch that cannot give a multi-word form.
    order = _acyclic_order(arcs, loops)
    can_end, can_blank = {}, {}
    for state in order:
        edges = [(dst, sym) for dst, sym, _ in arcs.get(state, []) if dst not in loops]
        can_end[state] = state in finals or any(can_end.get(dst, False) for dst, _ in edges)
        can_blank[state] = any((sym in CUTS and can_end.get(dst, False)) or can_blank.get(dst, False)
                               for dst, sym in edges)
    yield from _marked_paths(arcs, finals, loops, can_end, can_blank,
                             lambda marked, sym_in, _: marked or sym_in in CUTS)


def single_token_paths(section, tag):
    """Every (surface, analysis) of an acyclic path of the section whose analysis holds `tag` (an output
    symbol such as "<np>") and whose surface holds neither a blank nor an apostrophe."""
    arcs, finals = section["arcs"], section["finals"]
    if 0 not in arcs:
        return
    loops = cyclic_states(arcs)
    if 0 in loops:
        return
    order = _acyclic_order(arcs, loops)
    can_end, can_tag = {}, {}
    for state in order:
        edges = [(dst, out) for dst, sym, out in arcs.get(state, []) if dst not in loops and sym not in CUTS]
        can_end[state] = state in finals or any(can_end.get(dst, False) for dst, _ in edges)
        can_tag[state] = any((out == tag and can_end.get(dst, False)) or can_tag.get(dst, False)
                             for dst, out in edges)
    yield from _marked_paths(arcs, finals, loops, can_end, can_tag,
                             lambda marked, sym_in, sym_out: None if sym_in in CUTS else marked or sym_out == tag)


def straight_apostrophes(text):
    for ch in APOSTROPHES:
        text = text.replace(ch, "'")
    return text


def split_analysis(analysis):
    """Lemma and tags of one analysis "lemma<t1><t2># tail"; None for joined analyses (du = de+le)."""
    if "+" in analysis:
        return None
    head, _, tail = analysis.partition("#")
    cut = head.find("<")
    if cut < 0:
        return None
    lemma = head[:cut] + tail
    tags = [tag.strip("<>") for tag in head[cut:].replace("><", ">\n<").split("\n")]
    return lemma, tags


def category(tags):
    """(category, inflection code) in the dictionary's codes, or None for what the workbench has no use for."""
    first = tags[0]
    gender = next((tag for tag in tags if tag in GENDER_NOUN), None)
    number = next((NUMBER[tag] for tag in tags if tag in NUMBER), "x")
    if first == "n":
        return "S" + GENDER_NOUN.get(gender, "W"), number
    if first == "adj":
        return "J", GENDER_ADJ.get(gender, "x") + number
    if first in VERB_TAGS:
        return "V", verb_code(tags)
    simple = {"adv": "A", "preadv": "A", "pr": "BX", "cnjsub": "CS", "cnjadv": "CS", "cnjcoo": "CC",
              "prn": "P", "rel": "P", "ij": "M", "num": "U", "np": "N"}
    if first in simple:
        return simple[first], ""
    if first in ("det", "predet"):
        return "D" + GENDER_NOUN.get(gender, "X").replace("W", "X") + number.upper(), ""
    return None


def verb_code(tags):
    person = next((tag for tag in tags if tag in ("p1", "p2", "p3")), None)
    number = next((tag for tag in tags if tag in ("sg", "pl")), None)
    if "inf" in tags:
        return "f"
    if "ger" in tags or "pprs" in tags:
        return "x"
    if "pp" in tags:
        gender = next((GENDER_ADJ[tag] for tag in tags if tag in ("m", "f")), "m")
        return "y" + gender + NUMBER.get(number, "s") if number else "y" + gender + "s"
    tense = next((TENSE[tag] for tag in tags if tag in TENSE), None)
    if tense and (person, number) in PERSON:
        return PERSON[(person, number)] + tense
    return ""


class Tokenizer:
    """Cuts a surface into the word tokens the segmentation makes of it: apostrophes straightened, an elided
    word (l', qu') split from what follows, a post-clitic (-il, -t) split from its verb, all lower-cased."""

    def __init__(self, elided, postclitics):
        self.elided = set(elided)
        self.postclitics = set(postclitics)

    def words(self, surface):
        surface = straight_apostrophes(surface)
        out = []
        for word in surface.split(" "):
            while "'" in word[:-1]:
                head, _, rest = word.partition("'")
                if t.minusculiser(head) not in self.elided:
                    break
                out.append(head + "'")
                word = rest
            tail = []
            while "-" in word[1:]:
                head, _, last = word.rpartition("-")
                if last not in self.postclitics or word.lower() == "rendez-vous":
                    break
                tail.insert(0, "-" + last)
                word = head
            out.append(word)
            out.extend(tail)
        return [t.minusculiser(w) for w in out]


class Compounds:
    def __init__(self, simple_forms, tokenizer):
        self.simple_forms = simple_forms
        self.tokenizer = tokenizer
        self.lines = {}
        self.skipped = collections.Counter()

    def add(self, surface, analysis):
        parts = split_analysis(analysis)
        if parts is None:
            self.skipped["analyse jointe ou sans catégorie"] += 1
            return
        lemma, tags = parts
        cat = category(tags)
        if cat is None:
            self.skipped[f"catégorie sans emploi ({tags[0]})"] += 1
            return
        surface, lemma = straight_apostrophes(surface), straight_apostrophes(lemma)
        if not (t.encodable(surface) and t.encodable(lemma)):
            self.skipped["caractère absent de Windows-1252"] += 1
            return
        words = self.tokenizer.words(surface)
        lemma = t.minusculiser(lemma)
        sequence = " ".join(words)
        if not 2 <= len(words) <= 8 or "" in words:
            self.skipped["moins de deux mots ou plus de huit"] += 1
            return
        if t.letter_class(sequence) == 0:
            self.skipped["initiale hors des seaux du dictionnaire"] += 1
            return
        if any(ch in lemma for ch in ",.") or "," in sequence:
            self.skipped["lemme ou séquence avec virgule ou point"] += 1
            return
        cat_code, flex = cat
        # What a tag cannot carry, which the workbench's compound loader refuses.
        if any(ch in '<>="' or ord(ch) < 32 or ord(ch) == 127 for ch in sequence + lemma + cat_code + (flex or "")) \
                or " " in cat_code + (flex or ""):
            self.skipped["caractère qu'une balise ne peut porter"] += 1
            return
        text = f"{sequence},{lemma}.{cat_code}" + (f":{flex}" if flex else "")
        ambiguous = cat_code[0] not in "SN" and all(w in self.simple_forms for w in words)
        # One sequence read both ways stays ambiguous whatever its other readings say.
        self.lines[text] = self.lines.get(text, False) or ambiguous

    def output_lines(self):
        return [f"{text}\t{'1' if amb else '2'}" for text, amb in sorted(self.lines.items())]


def select(pairs, first=None, lemmas=None):
    if first is None and lemmas is None:
        yield from pairs
        return
    chosen = set(lemmas or [])
    for surface, analysis in pairs:
        parts = split_analysis(analysis)
        lemma = parts[0] if parts else analysis
        if lemmas is None and lemma not in chosen:
            if len(chosen) >= first:
                continue
            chosen.add(lemma)
        if lemma in chosen:
            yield surface, analysis


def att_lines(args):
    if args.att:
        with open(args.att, encoding="utf-8") as f:
            return f.readlines()
    result = subprocess.run(["lt-print", args.analyser], check=True, capture_output=True)
    return result.stdout.decode("utf-8").splitlines(True)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lexicon", required=True, help="contribution file of the simple forms")
    parser.add_argument("--locution-words",
                        help=f"the simple forms that exist only inside locutions, one a line (default: "
                             f"{LOCUTION_WORDS_FILE} beside the contribution file, when there is one)")
    parser.add_argument("--lists", required=True, help="folder of the word lists (elide.txt, postclit.txt)")
    parser.add_argument("--out", required=True)
    parser.add_argument("--analyser", default=ANALYSER)
    parser.add_argument("--att", help="an lt-print listing to read in place of the analyser")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--first", type=int)
    group.add_argument("--lemmas")
    parser.add_argument("--log", help="UTF-8 file to which the detailed figures are appended")
    args = parser.parse_args(argv)

    with progress.Progress() as shown:
        return convert(args, shown)


def convert(args, shown):
    started = time.monotonic()
    shown.part("lecture des formes simples")
    simple_forms = {line.split(",", 1)[0] for line in t.read_lines(args.lexicon)}
    locution_words = args.locution_words or os.path.join(os.path.dirname(os.path.abspath(args.lexicon)),
                                                         LOCUTION_WORDS_FILE)
    if args.locution_words or os.path.exists(locution_words):
        simple_forms -= set(t.read_lines(locution_words))
    with open(os.path.join(args.lists, "elide.txt"), encoding="utf-8") as f:
        elided = f.read().split()
    with open(os.path.join(args.lists, "postclit.txt"), encoding="utf-8") as f:
        postclitics = f.read().split()
    lemmas = None
    if args.lemmas:
        with open(args.lemmas, encoding="utf-8") as f:
            lemmas = [line.strip() for line in f if line.strip()]
    compounds = Compounds(simple_forms, Tokenizer(elided, postclitics))
    shown.part("lecture de l'analyseur d'Apertium")
    listing = att_lines(args)
    shown.part("formes composées de l'analyseur", unit="formes")
    pairs = (pair for section in read_att(listing) for pair in blank_paths(section))
    for surface, analysis in select(pairs, args.first, lemmas):
        compounds.add(surface, analysis)
        shown.done += 1
    shown.part("écriture des séquences")
    lines = compounds.output_lines()
    os.makedirs(args.out, exist_ok=True)
    t.write_lines(os.path.join(args.out, SEQUENCES_FILE), lines)
    seconds = time.monotonic() - started
    report = report_lines(lines, compounds.skipped, seconds)
    t.write_lines(os.path.join(args.out, REPORT_FILE), report)
    progress.append_log(args.log, "Conversion des formes composées", report)
    ambiguous = sum(1 for line in lines if line.endswith("1"))
    print(f"Formes composées : {progress.grouped(len(lines))} séquences, dont {progress.grouped(ambiguous)} "
          f"ambiguës ({seconds:.0f} s).")
    return 0

def report_lines(lines, skipped, seconds):
    halves = collections.Counter(line[-1] for line in lines)
    per_category = collections.Counter((line.rsplit(".", 1)[1].split(":")[0].split("\t")[0], line[-1])
                                       for line in lines)
    buckets = collections.Counter((line[-1], len(line.split(",", 1)[0].split(" ")),
                                   t.letter_class(line)) for line in lines)
    fullest = max(buckets.items(), key=lambda kv: kv[1]) if buckets else None
    out = [f"Séquences : {len(lines)}", f"  amb (ambiguës) : {halves['1']}",
           f"  namb (non ambiguës) : {halves['2']}", "Par catégorie (amb / namb) :"]
    for cat in sorted({c for c, _ in per_category}):
        out.append(f"  {cat}\t{per_category[(cat, '1')]} / {per_category[(cat, '2')]}")
    out.append("Écartées, par raison :")
    out += [f"  {why}\t{n}" for why, n in sorted(skipped.items())]
    if fullest:
        (half, count, letter), n = fullest
        out.append(f"Seau le plus plein : {'amb' if half == '1' else 'namb'}/{count}{chr(96 + letter)}.txt ({n})")
    out.append(f"Durée : {seconds:.1f} s")
    return out


if __name__ == "__main__":
    sys.exit(main())
