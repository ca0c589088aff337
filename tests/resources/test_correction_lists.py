#!/usr/bin/python3
"""Checks the hand-written lists of the correction tools (rescor.txt, graphies-17.txt, postclit1.txt,
DIACRITIQUES*.txt, MATRICE_CAR.txt) and the derivation of the accent table.

The corrections are checked against Debian's Dicollecte lexicon (python3-grammalecte) when it is installed.
Usage: /usr/bin/python3 tests/resources/test_correction_lists.py
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
sys.path.insert(0, RESOURCES)

import build_folder  # noqa: E402
import derive_accents  # noqa: E402

LISTS = os.path.join(RESOURCES, "lists")


def lines(name):
    return build_folder.read_source_list(os.path.join(LISTS, name))


def lexicon_forms():
    try:
        import convert_lexicon
        return {entry[0] for entry in convert_lexicon.read_lexicon()}
    except ImportError:
        return None


class AccentTable(unittest.TestCase):
    def test_stripped_spellings_of_one_form_only(self):
        forms = ["élève", "élevé", "école", "été", "ete", "où", "ou", "çà", "forêt", "forêt"]
        files = derive_accents.accent_lines(forms)
        self.assertEqual(files, {"5e.txt": ["ecole\técole"], "2c.txt": ["ca\tçà"], "5f.txt": ["foret\tforêt"]})


class CorrectionLists(unittest.TestCase):
    def test_rescor_lines_go_to_the_bucket_of_their_lower_cased_wrong_form(self):
        files = build_folder.rescor_buckets(["Fesait\tfaisait", "apeupres\tà peu près", "tems\ttemps"])
        self.assertEqual(files, {"6f.txt": ["fesait\tfaisait"], "8a.txt": ["apeupres\tà peu près"],
                                 "4t.txt": ["tems\ttemps"]})
        with self.assertRaises(ValueError):
            build_folder.rescor_buckets(["3ans\ttrois ans"])
        build_folder.rescor_buckets(lines("rescor.txt"))

    def test_seventeenth_century_rules_reach_modern_spellings(self):
        rules = [line.split("\t") for line in lines("graphies-17.txt")]
        self.assertTrue(all(len(rule) == 2 for rule in rules))

        def proposals(word):
            out = set()
            for old, new in rules:
                if old in word:
                    out.add(word.replace(old, new, 1))
                for ending, modern in [("oient", "aient"), ("oit", "ait"), ("y", "i"), ("ens", "ents"),
                                       ("ans", "ants"), ("ois", "ais"), ("oist", "oît")]:
                    if word.endswith(ending):
                        v = word[: -len(ending)] + modern
                        if old in v:
                            out.add(v.replace(old, new, 1))
                        break
            return out
        for old, modern in [("estoit", "était"), ("sçavoir", "savoir"), ("connoist", "connaît"),
                            ("estoient", "étaient"), ("aimez", "aimés")]:
            self.assertIn(modern, proposals(old), old)

    def test_postclitics_groups_and_matrix_are_well_formed(self):
        postclitics = [line.split("\t")[0] for line in lines("postclit1.txt")]
        for word in ["moi", "le", "lui", "nous", "y", "en", "il", "on", "t-il", "là", "ci"]:
            self.assertIn(word, postclitics)
        for name, letters in [("DIACRITIQUES.txt", "aàâäeéèêëiîïoôöuùûücçyÿ"), ("DIACRITIQUES_LIGHT.txt", "aàâeéèêiîoôuùûcç")]:
            rows = [line.split("\t") for line in lines(name)]
            self.assertEqual({bytes([int(code)]).decode("cp1252") for code, _ in rows}, set(letters), name)
            groups = {bytes([int(code)]).decode("cp1252"): int(group) for code, group in rows}
            self.assertEqual(groups["e"], groups["é"])
            self.assertNotEqual(groups["e"], groups["a"])
        self.assertNotIn("ä", lines("DIACRITIQUES_LIGHT.txt"))
        matrix = [line.split("\t") for line in lines("MATRICE_CAR.txt")]
        header = matrix[0]
        weight = {}
        for row in matrix[1:]:
            self.assertLessEqual(len(row), len(header))
            for column, cell in zip(header[1:], row[1:]):
                if cell:
                    self.assertTrue(-32768 <= int(cell) <= 32767)
                    weight[(row[0], column)] = int(cell)
        for a, b in [("e", "é"), ("f", "s"), ("c", "e"), ("u", "n"), ("l", "i"), ("a", "z")]:
            self.assertGreater(weight.get((a, b), 0), 0, (a, b))
            self.assertEqual(weight.get((a, b)), weight.get((b, a)))

    @unittest.skipIf(lexicon_forms() is None, "python3-grammalecte is not installed")
    def test_corrections_are_dictionary_words(self):
        forms = lexicon_forms()
        for line in lines("rescor.txt"):
            wrong, correction = line.split("\t")
            self.assertFalse(wrong in forms, wrong)
            for word in correction.split():
                def known(w):
                    return w in forms or w.replace("'", "’") in forms
                head, apostrophe, tail = word.partition("'")
                self.assertTrue(known(word) or (apostrophe and known(head + "'") and known(tail)), word)
        for modern in ["était", "savoir", "connaît", "étaient"]:
            self.assertTrue(modern in forms, modern)


if __name__ == "__main__":
    unittest.main()
