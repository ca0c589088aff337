"""The word lists of utilitaires that the statistics window reads: the function words ("mots-outils") that item
selection leaves out and the sequence finders stop at, and the dates and numbers of the month-by-month
sequence finder.

  outils_1.txt   every function word: the exclusion list "standard" of "Sélection d'items"
  outils_3.txt   determiners, pronouns, prepositions and conjunctions: never open nor end a sequence of
                 "Séquences de mots"
  outils_2.txt   the forms of être and avoir and the frequent adverbs that are not in outils_3: they open a
                 sequence only before a word that is not one of them
  OUTILS.txt     every function word again: the stop words of "seq_provi"
  dates.txt      the names of the months and of the days
  nombres.txt    the number words of the lexicon, the most frequent first

The words come from the lexicon (the contribution lines "form,lemma,CODE" that the converter writes) by their
codes, and from the hand-written lists; the post-clitic pronouns of the segmentation are added with their
hyphen (-il, -t), as the segmentation cuts them. The statistics window compares the lists with lower-cased
forms, exactly and case-sensitively, and the segmentation writes "'" for every apostrophe and "oe" for "œ":
the lists hold lower-case words in those spellings only, once each. A list keeps at most 1,000 words of one
length class (the length, 15 for longer words), and dates and numbers at most 200 in all; what goes beyond
is left out, the rarest first (ranks of the frequency list of the novels).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp1252_text as t  # noqa: E402

WORDS_PER_LENGTH_CLASS = 1000
DATES_AND_NUMBERS = 200
# Adverbs, and words that also have a content reading, count as function words when they stand among
# this many most frequent forms of the novels.
FREQUENT_RANK = 200
AUXILIARIES = ("être", "avoir")


def is_determiner(code):
    return len(code) == 3 and code[0] == "D" and code[1] in "MFX" and code[2] in "SPX"


def is_grammatical(code):
    """Determiners, pronouns, prepositions and conjunctions."""
    return is_determiner(code) or code in ("P", "B", "BX", "BI", "CS", "CC")


def usable(word):
    """A word as the segmented texts spell it: lower case, "'" and "oe", no blank, a letter first."""
    return (bool(word) and t.encodable(word) and t.minusculiser(word) == word and "’" not in word
            and "œ" not in word and " " not in word and "\t" not in word and t.letter_class(word) != 0)


def ranks_of(frequency_lines):
    """Rank (0 the most frequent) of each form of lines "form TAB count" given by decreasing count."""
    ranks = {}
    for line in frequency_lines:
        form = line.split("\t", 1)[0]
        ranks.setdefault(form, len(ranks))
    return ranks


def by_rank(words, ranks):
    """The words once each, the most frequent first, those without a rank last in alphabetical order."""
    unranked = len(ranks)
    return sorted(set(words), key=lambda w: (ranks.get(w, unranked), w))


def within_length_classes(words, limit=WORDS_PER_LENGTH_CLASS):
    """The words (most frequent first) with at most `limit` of one length class; order kept."""
    taken = {}
    kept = []
    for word in words:
        key = t.length_class(word)
        if taken.get(key, 0) < limit:
            taken[key] = taken.get(key, 0) + 1
            kept.append(word)
    return kept


def is_content(code, lemma):
    """A noun, adjective, proper-noun or verb reading, the forms of être and avoir aside."""
    return code[:1] in ("S", "R", "J", "N") or (code.startswith("V") and lemma not in AUXILIARIES)


def function_words(contribution_lines, ranks, postclitics=(), frequent_rank=FREQUENT_RANK):
    """(grammatical words, weak words): the forms of the lexicon with a determiner, pronoun, preposition or
    conjunction code, with the post-clitic pronouns written "-il"; then the forms of être and avoir and the
    adverbs that are not grammatical words. A grammatical word that also has a content reading (vu, passé,
    personne) counts only when it is among the most frequent forms, and so does every adverb; a form of être
    or avoir always counts. Both lists most frequent first."""
    readings = {}
    for line in contribution_lines:
        form, lemma, code = line.split(",", 2)
        if usable(form):
            readings.setdefault(form, []).append((lemma, code))
    grammatical, weak = set(), set()
    for form, pairs in readings.items():
        frequent = ranks.get(form, frequent_rank) < frequent_rank
        content = any(is_content(code, lemma) for lemma, code in pairs)
        if any(is_grammatical(code) for _, code in pairs) and (frequent or not content):
            grammatical.add(form)
        elif any(code.startswith("V") and lemma in AUXILIARIES for lemma, code in pairs):
            # A form of être or avoir whatever else it may be (étais, also the plural of étai).
            weak.add(form)
        elif frequent and any(code == "A" for _, code in pairs):
            weak.add(form)
    grammatical.update("-" + p for p in postclitics if p and t.encodable(p))
    return by_rank(grammatical, ranks), by_rank(weak, ranks)


def date_and_number_words(months, days, number_words, ranks, limit=DATES_AND_NUMBERS):
    """(dates, numbers): the month and day names, then the number words, most frequent first, at most
    `limit` in all and none twice."""
    dates = []
    for word in list(months) + list(days):
        word = t.minusculiser(word)
        if usable(word) and word not in dates:
            dates.append(word)
    dates = dates[:limit]
    numbers = [w for w in by_rank((t.minusculiser(w) for w in number_words), ranks) if usable(w) and w not in dates]
    return dates, numbers[:limit - len(dates)]


def word_lists(contribution_lines, frequency_lines, postclitics, months, days, number_words):
    """The six files of utilitaires, name -> lines."""
    ranks = ranks_of(frequency_lines)
    grammatical, weak = function_words(contribution_lines, ranks, postclitics)
    everything = within_length_classes(by_rank(grammatical + weak, ranks))
    dates, numbers = date_and_number_words(months, days, number_words, ranks)
    return {
        "outils_1.txt": everything,
        "outils_2.txt": within_length_classes(weak),
        "outils_3.txt": within_length_classes(grammatical),
        "OUTILS.txt": everything,
        "dates.txt": dates,
        "nombres.txt": numbers,
    }
