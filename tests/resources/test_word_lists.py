#!/usr/bin/python3
"""Checks the builder of the statistics window's word lists (resources/word_lists.py): which words of the
lexicon go to which list, their spelling, and the capacities of the lists.

Usage: /usr/bin/python3 tests/resources/test_word_lists.py
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources"))

import cp1252_text as t  # noqa: E402
import word_lists as w  # noqa: E402

# Contribution lines as the converter writes them, and the novels' frequency list (most frequent first).
LEXICON = [
    "de,de,BX", "de,de,DXX", "la,le,DFS", "la,la,P", "l',le,DXS", "l’,le,DXS", "qu',que,CS", "et,et,CC",
    "sans,sans,BX", "celui-ci,celui-ci,P", "icelui,icelui,P",
    "est,être,V33", "est,est,SMS", "étais,étai,SMP", "étais,être,V12", "ont,avoir,V63", "eussions,avoir,V46", "été,être,VYMS", "été,été,SMS",
    "pas,pas,A", "très,très,A", "lentement,lentement,A",
    "vu,vu,B", "vu,voir,VYMS", "passé,passé,B", "passé,passer,VYMS", "passé,passé,SMS",
    "chat,chat,SMS", "mange,manger,V31", "Paris,paris,N", "œuvre,œuvre,SFS", "cœur,cœur,SMS", "Elle,elle,P",
]
FREQUENCIES = ["de\t900", "la\t800", "et\t700", "est\t600", "pas\t500", "l'\t400", "vu\t300", "été\t250",
               "chat\t200", "très\t100", "passé\t5", "lentement\t3"]
RANKS = w.ranks_of(FREQUENCIES)
# The nine most frequent forms of FREQUENCIES count as frequent: "très" and the rarer ones do not.
FREQUENT = 9


class FunctionWords(unittest.TestCase):
    def test_each_class_of_the_lexicon_goes_to_its_list(self):
        grammatical, weak = w.function_words(LEXICON, RANKS, ["il", "t"], FREQUENT)
        # Determiners, pronouns, prepositions, conjunctions and the post-clitics, the most frequent first,
        # the unranked in alphabetical order; a word with a content reading (passé) only when frequent (vu).
        self.assertEqual(grammatical, ["de", "la", "et", "l'", "vu", "-il", "-t", "celui-ci", "icelui", "qu'", "sans"])
        # Être and avoir whatever their rank and other readings (eussions; été and étais beside their nouns);
        # frequent adverbs only.
        self.assertEqual(weak, ["est", "pas", "été", "eussions", "ont", "étais"])

    def test_spellings_other_than_the_segmented_texts_are_left_out(self):
        grammatical, weak = w.function_words(LEXICON, RANKS, (), FREQUENT)
        words = grammatical + weak
        for absent in ("l’", "œuvre", "Elle", "elle", "chat", "mange", "paris", "lentement", "très", "passé"):
            with self.subTest(word=absent):
                self.assertNotIn(absent, words)


class Capacities(unittest.TestCase):
    def test_a_length_class_keeps_its_most_frequent_thousand_words(self):
        five = [f"a{n:04d}" for n in range(1005)]
        long = ["anticonstitutionnellement", "abcdefghijklmno"]  # 25 and 15 characters: one class
        kept = w.within_length_classes(five + long, limit=1000)
        self.assertEqual(kept, five[:1000] + long)
        self.assertEqual(w.within_length_classes(long, limit=1), long[:1])

    def test_dates_first_then_numbers_two_hundred_in_all_none_twice(self):
        numbers = [f"n{n:03d}" for n in range(250)] + ["mars", "Deux"]
        dates, kept = w.date_and_number_words(["janvier", "mars"], ["lundi", "Lundi"], numbers, {"n249": 0})
        self.assertEqual(dates, ["janvier", "mars", "lundi"])
        self.assertEqual(len(dates) + len(kept), 200)
        self.assertEqual(kept[0], "n249")  # ranked first
        self.assertNotIn("mars", kept)
        self.assertIn("deux", kept)


class WholeLists(unittest.TestCase):
    def test_the_six_lists_are_lower_case_without_duplicates(self):
        lists = w.word_lists(LEXICON, FREQUENCIES, ["il"], ["Janvier"], ["lundi"], ["deux", "trois", "deux"])
        self.assertEqual(set(lists), {"outils_1.txt", "outils_2.txt", "outils_3.txt", "OUTILS.txt", "dates.txt",
                                      "nombres.txt"})
        for name, words in lists.items():
            with self.subTest(list=name):
                self.assertEqual(len(words), len(set(words)))
                self.assertTrue(all(word == t.minusculiser(word) and word.lower() == word for word in words))
                self.assertTrue(all(t.encodable(word) for word in words))
        # The mots-outils of item selection and of seq_provi are all the function words; the two lists of
        # "Séquences de mots" share none.
        self.assertEqual(lists["outils_1.txt"], lists["OUTILS.txt"])
        self.assertEqual(set(lists["outils_1.txt"]), set(lists["outils_2.txt"]) | set(lists["outils_3.txt"]))
        self.assertFalse(set(lists["outils_2.txt"]) & set(lists["outils_3.txt"]))
        self.assertEqual(lists["dates.txt"], ["janvier", "lundi"])
        self.assertEqual(lists["nombres.txt"], ["deux", "trois"])


if __name__ == "__main__":
    unittest.main()
