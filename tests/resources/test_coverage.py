#!/usr/bin/python3
"""Checks the coverage count of resources/tools/coverage.py on tagged lines as the automatic pass leaves them.

Usage: /usr/bin/python3 tests/resources/test_coverage.py SCRATCH_FOLDER
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources", "tools"))

import coverage  # noqa: E402

SCRATCH = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "scratch")

# A header, then words known once or ambiguously, unknown words (one twice, one post-clitic), signs,
# a compound tag and the article that the review puts back with an empty form.
TEXT = ("<VRDN_ATTR AUTEUR=X >\r\n"
        "<M f=Le l=le_O >Le <M f=chat l=chat_SM x=s >chat <M f=dort l=dormir_V x=3a >dort"
        "<PC f=, l=V > , <M f=dit l=.V:3a/2re.V:3c >dit<M f=-il >-il<PC f=. l=PT >.\r\n"
        "<M f=Cibot >Cibot <M f=et l=et_CC >et <M f=Cibot >Cibot <M f=au l=au_O >au<M f= l=le_DÂ x=ms >"
        "<MC f=pomme_de_terre l=pomme_de_terre_SF >pomme de terre <M f=* >* <M f=12,5 l=12,5_U >12,5\r\n"
        ).encode("cp1252")


class CoverageCount(unittest.TestCase):
    def test_counts_of_a_tagged_text(self):
        counts = coverage.Coverage()
        counts.add_text(TEXT)
        rows = [("words", counts.words, 11), ("known", counts.known, 7), ("ambiguous", counts.ambiguous, 1),
                ("hyphen words", counts.hyphen_words, 1), ("hyphen known", counts.hyphen_known, 0)]
        for name, value, expected in rows:
            with self.subTest(name=name):
                self.assertEqual(value, expected)
        self.assertEqual(counts.most_common(), [("Cibot", 2), ("*", 1), ("-il", 1)])

    def test_report_of_a_list(self):
        corpus = os.path.join(SCRATCH, "corpus")
        os.makedirs(os.path.join(corpus, "SORVEN_TT"), exist_ok=True)
        for name in ("A", "B"):
            with open(os.path.join(corpus, "SORVEN_TT", name + ".txt"), "wb") as f:
                f.write(TEXT)
        with open(os.path.join(corpus, "REPERTOIRE.txt"), "wb") as f:
            f.write(b"A\r\nB\r\n\r\n")
        unknown = os.path.join(SCRATCH, "inconnus.txt")
        report = coverage.report_of_list(os.path.join(corpus, "REPERTOIRE.txt"), top=2, unknown_path=unknown)
        self.assertEqual(report[:6], ["Mots : 22", "Connus : 14 (63.64 %)",
                                      "Sans les mots commençant par « - » : 14 sur 20 (70.00 %)",
                                      "Commençant par « - » : 2 (9.09 %), dont inconnus 2",
                                      "Ambigus après la passe : 2 (9.09 %)", "Inconnus : 8 en 3 formes"])
        self.assertEqual(report[7:], ["  Cibot\t4", "  *\t2"])
        with open(unknown, encoding="utf-8") as f:
            self.assertEqual(f.read(), "Cibot\t4\n*\t2\n-il\t2\n")


if __name__ == "__main__":
    unittest.main(verbosity=1)
