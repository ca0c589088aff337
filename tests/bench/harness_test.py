#!/usr/bin/env python3
"""Tests of the benchmark harness's own reading of its inputs: tagged texts, list files, GNU time reports,
Apertium's mode file and stream.

    harness_test.py REPO
"""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(sys.argv.pop(1)) / "bench"))

from harness import data, gold, tagged_counts, timing  # noqa: E402
from harness.corpus import CorpusError, read_list, split_lines  # noqa: E402
from reference import apertium  # noqa: E402


class TaggedCountsTest(unittest.TestCase):
    def test_word_states(self):
        rows = [
            ("no l=", b"<M f=table >", "unknown"),
            ("empty l=", b"<M f=table l= >", "unknown"),
            ("settled with a code", b"<M f=chat l=chat_SM x=s >", "settled"),
            ("grammatical word folded into one code", b"<M f=la l=la_O* >", "settled"),
            ("number holding a slash", b"<M f=1/2 l=1/2_U >", "settled"),
            ("lemma holding a dot", b"<M f=M. l=m._N >", "settled"),
            ("two analyses", b"<M f=vit l=2oir.V:3c/1vre.V:3a >", "ambiguous"),
            ("analysis without cut count", b"<M f=fait l=.SM:s/1re.V:3a >", "ambiguous"),
            ("list before another attribute", b"<M k=12 f=la l=1e.D:fs/.SM:x fz=1 >", "ambiguous"),
            ("l= at the end of the tag", b"<M f=ferme l=0.SF:s/0.J:fs>", "ambiguous"),
        ]
        for name, tag, state in rows:
            with self.subTest(name):
                self.assertEqual(tagged_counts.word_state(tag), state)

    def test_counts_of_a_tagged_text(self):
        text = ("<VRDN_ATTR TITRE=Essai >\r\n"
                "<M f=Le l=le_D x=ms >Le <M f=chat l=chat_SM x=s >chat <M f=vit l=2oir.V:3c/1vre.V:3a >vit"
                "<PC f=, l=V > , <M f=table >table<PC f=. l=PT >.\r\n"
                "<MC f=pomme_de_terre l=pomme_de_terre_SF flex=s >pomme  de  terre <M f=la l=1e.D:fs/.SM:x >la\r\n")
        counts = tagged_counts.count_tags(text.encode("cp1252"))
        self.assertEqual((counts.words, counts.punctuation, counts.compounds, counts.ambiguous, counts.unknown),
                         (5, 2, 1, 2, 1))
        self.assertEqual(counts.tokens, 7)


GOLD = """# text = Il l'a vu du pont.
1	Il	il	PRON	_	_	3	nsubj	_	_
2	l'	le	PRON	_	_	3	obj	_	SpaceAfter=No
3	a	avoir	AUX	_	_	4	aux	_	_
4	vu	voir	VERB	_	VerbForm=Part	0	root	_	_
5-6	du	_	_	_	_	_	_	_	_
5	de	de	ADP	_	_	7	case	_	_
6	le	le	DET	_	_	7	det	_	_
7	pont	pont	NOUN	_	_	4	obl	_	SpaceAfter=No
8	.	.	PUNCT	_	_	4	punct	_	_

# text = Parce que la joueuse.
1	Parce	parce	ADV	_	_	4	mark	_	_
2	que	que	ADP	_	_	1	fixed	_	_
3	la	le	DET	_	_	4	det	_	_
4	joueuse	joueuse	NOUN	_	Gender=Fem	0	root	_	SpaceAfter=No
5	.	.	PUNCT	_	_	4	punct	_	_
"""


class GoldTest(unittest.TestCase):
    def test_sentences_contractions_and_marks(self):
        first, second = gold.read_conllu(GOLD)
        self.assertEqual([t.form for t in first], ["Il", "l'", "a", "vu", "du", "pont", "."])
        du = first[4]
        self.assertEqual((du.lemmas, du.upos), (("de", "le"), ("ADP", "DET")))
        self.assertTrue(first[3].participle)
        self.assertTrue(second[0].heads_fixed)
        self.assertFalse(second[1].heads_fixed)
        self.assertEqual([t.next_form for t in second], ["que", "la", "joueuse", ".", ""])

    def test_alignment_by_characters(self):
        rows = [
            ("same cut", ["l'", "homme"], ["l'", "homme"], [(0, 0), (1, 1)]),
            ("the workbench joins what the gold cuts", ["aujourd'hui"], ["aujourd'", "hui"], []),
            ("a contraction is one gold token", ["du", "pont"], ["du", "pont"], [(0, 0), (1, 1)]),
            ("oe for \u0153, case and curly apostrophes", ["COEUR", "l'"], ["c\u0153ur", "l\u2019"],
             [(0, 0), (1, 1)]),
            ("a word cut otherwise leaves its neighbours aligned", ["un", "c", "as", "fin"], ["un", "cas", "fin"],
             [(0, 0), (3, 2)]),
            ("a changed character keeps the boundaries", ["un", "c?s", "fin"], ["un", "cas", "fin"],
             [(0, 0), (1, 1), (2, 2)]),
        ]
        for name, words, tokens, pairs in rows:
            with self.subTest(name):
                self.assertEqual(gold.align(words, tokens), pairs)

    def test_judgements_follow_the_documented_conventions(self):
        first, second = gold.read_conllu(GOLD)
        il, le, a, vu, du, pont = first[:6]
        parce, joueuse = second[0], second[3]
        rows = [
            ("personal pronoun under its strong form", "il_P", "", il, (True, True)),
            ("elided article as pronoun", "le_P", "", le, (True, True)),
            ("wrong category", "le_D", "", le, (True, False)),
            ("auxiliary", "avoir_V", "3a", a, (True, True)),
            ("participle as adjective for a verbal participle", "vu_J", "ms", vu, (True, True)),
            ("contraction under its own form", "du_D", "", du, (True, True)),
            ("contraction under its preposition", "de_B", "", du, (True, True)),
            ("contraction as a noun", "du_SM", "s", du, (True, False)),
            ("plain noun", "pont_SM", "s", pont, (True, True)),
            ("wrong lemma", "pontage_SM", "s", pont, (False, False)),
            ("word of a fixed locution", "parce_CS", "", parce, (True, True)),
            ("feminine noun under its own lemma", "joueuse_SF", "s", joueuse, (True, True)),
            ("feminine noun under its masculine", "joueur_SF", "s", joueuse, (False, False)),
            ("feminine noun-adjective under its masculine", "joueur_R", "fs", joueuse, (False, False)),
        ]
        ma = gold.GoldToken("ma", ("son",), ("DET",))
        la = gold.GoldToken("la", ("le",), ("DET",))
        elle_meme = gold.GoldToken("elle-même", ("lui-même",), ("PRON",))
        quel = gold.GoldToken("quel", ("quel",), ("ADJ",))
        foreign = gold.GoldToken("Crises", ("Crises",), ("X",))
        crisis = gold.GoldToken("Crises", ("Crisis",), ("X",))
        auxquels = gold.GoldToken("auxquels", ("à", "lequel"), ("ADP", "PRON"))
        avant_de = gold.GoldToken("avant", ("avant",), ("ADV",), next_form="d'")
        avant_seul = gold.GoldToken("avant", ("avant",), ("ADV",), next_form=".")
        egypte = gold.GoldToken("Egypte", ("Egypte",), ("PROPN",))
        etats = gold.GoldToken("Etats", ("état",), ("NOUN",))
        rows += [
            ("every possessive is son in the gold", "mon_D", "fs", ma, (True, True)),
            ("an article under its own form is no convention of the gold", "la_D", "fs", la, (False, False)),
            ("a strong pronoun with même under its masculine", "elle-même_P", "", elle_meme, (True, True)),
            ("an inflected contraction under its masculine singular", "auquel_P", "", auxquels, (True, True)),
            ("a contraction under another word", "lequel_D", "", auxquels, (True, False)),
            ("an interrogative adjective of the gold is a determiner", "quel_D", "ms", quel, (True, True)),
            ("a foreign word that the gold leaves unlemmatised", "crise_SF", "p", foreign, (True, True)),
            ("a foreign word lemmatised by the gold", "crise_SF", "p", crisis, (False, False)),
            ("avant of the locution avant de as a preposition", "avant_B", "", avant_de, (True, True)),
            ("an adverb avant without de is no preposition", "avant_B", "", avant_seul, (True, False)),
            ("a proper noun written without the accent of its capital", "égypte_N", "", egypte, (True, True)),
            ("another word of a proper noun", "éden_N", "", egypte, (False, False)),
            ("a common noun's lemma keeps its accent", "etat_SM", "p", etats, (False, False)),
        ]
        for name, value, x, token, expected in rows:
            with self.subTest(name):
                self.assertEqual(gold.judge(gold.WordTag("w", value, x), token), expected)

    def test_scores_of_aligned_words(self):
        sentences = gold.read_conllu(GOLD)
        lines = ["<M f=Il l=il_P >Il <M f=l' l=le_O >l'<M f=a l=avoir_V x=3a >a <M f=vu l=0.SM:s/1oir.V:yms >vu "
                 "<M f=du l=de_B >du <M f=pont >pont<PC f=. l=PT >.",
                 "<M f=Parce l=parce_CS >Parce <M f=que l=que_O >que <M f=la l=le_D >la "
                 "<M f=joueuse l=joueuse_J x=fs >joueuse<PC f=. l=PT >."]
        s = gold.score(sentences, [gold.parse_tagged_line(line) for line in lines])
        self.assertEqual(s.words, 10)
        self.assertEqual(s.states, {"settled": 6, "grammatical": 2, "ambiguous": 1, "unknown": 1})
        self.assertEqual(s.unknown_not_propn, 1)
        self.assertEqual((s.settled_lemma_ok, s.settled_both_ok), (6, 5))
        self.assertEqual((s.content_settled, s.content_both_ok), (2, 1))
        self.assertEqual(s.unaligned_words, 0)
        with self.assertRaises(ValueError):
            gold.score(sentences, [])

    def test_unknown_foreign_words_are_told_apart(self):
        sentences = gold.read_conllu("1\tBank\tBank\tPROPN\t_\t_\t0\troot\t_\t_\n"
                                     "2\tof\tof\tX\t_\t_\t1\tflat\t_\t_\n"
                                     "3\tpont\tpont\tNOUN\t_\t_\t1\tflat\t_\t_\n")
        line = "<M f=Bank >Bank <M f=of >of <M f=pont >pont"
        s = gold.score(sentences, [gold.parse_tagged_line(line)])
        self.assertEqual((s.unknown_not_propn, s.unknown_forms, s.unknown_foreign), (2, ["of", "pont"], ["of"]))


class CorpusTest(unittest.TestCase):
    def test_lines_cut_at_every_line_end(self):
        self.assertEqual(split_lines(b"a\r\nb\rc\nd\r\n"), [b"a", b"b", b"c", b"d"])
        self.assertEqual(split_lines(b"a\r\n\r\nb"), [b"a", b"", b"b"])

    def test_list_names(self):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "REPERTOIRE.txt"
            path.write_bytes("TEXTE_A\r\nRécit\r\n\r\n\r\n".encode("cp1252"))
            self.assertEqual(read_list(path), ["TEXTE_A", "Récit"])
            for name, content in [("parent folder", b"A\r\n..\r\n"), ("path", b"A\r\nsous/B\r\n"),
                                  ("backslash", b"A\\B\r\n"), ("drive", b"c:B\r\n"),
                                  ("empty line between names", b"A\r\n\r\nB\r\n")]:
                with self.subTest(name):
                    path.write_bytes(content)
                    with self.assertRaises(CorpusError):
                        read_list(path)


class DataFolderTest(unittest.TestCase):
    def test_option_then_environment_then_beside_the_checkout(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            repo = root / "work" / "h7"
            repo.mkdir(parents=True)
            shared = root / "shared" / "bench-data"
            shared.mkdir(parents=True)
            elsewhere = root / "elsewhere"
            rows = [
                ("the option first", "opt", {data.ENVIRONMENT: str(elsewhere)}, Path("opt")),
                ("then the environment", None, {data.ENVIRONMENT: str(elsewhere)}, elsewhere),
                ("an empty variable is no folder", None, {data.ENVIRONMENT: ""}, shared),
                ("then beside a folder above the checkout", None, {}, shared),
            ]
            for name, option, environ, expected in rows:
                with self.subTest(name):
                    self.assertEqual(data.data_folder(repo, option, environ), expected)
            shared.rmdir()
            self.assertEqual(data.data_folder(repo, None, {}), root / "work" / "shared" / "bench-data")


class TimeReportTest(unittest.TestCase):
    def test_cpu_and_peak(self):
        report = ('\tCommand being timed: "virdalon-script x.vds"\n'
                  "\tUser time (seconds): 1.25\n"
                  "\tSystem time (seconds): 0.50\n"
                  "\tElapsed (wall clock) time (h:mm:ss or m:ss): 0:02.00\n"
                  "\tMaximum resident set size (kbytes): 204800\n")
        self.assertEqual(timing.parse_time_report(report), (1.75, 204800))

    def test_pipeline_measured_and_output_kept(self):
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "in.txt"
            source.write_text("b\na\nb\n")
            measure, output = timing.run_pipeline([["sort"], ["uniq", "-c"]], stdin_path=source)
            self.assertEqual(measure.statuses, [0, 0])
            self.assertEqual(output.split(), [b"1", b"a", b"2", b"b"])
            self.assertGreater(measure.peak_kb, 0)
            self.assertGreater(measure.seconds, 0)


class ApertiumTest(unittest.TestCase):
    MODE = ("lt-proc -w '/usr/share/apertium/apertium-fra-cat/fra-cat.automorf.bin' | "
            "cg-proc -w '/usr/share/apertium/apertium-fra-cat/fra-cat.rlx.bin' | "
            "apertium-tagger -g $2 '/usr/share/apertium/apertium-fra-cat/fra-cat.prob' | apertium-pretransfer\n")

    def test_pipelines_from_the_mode(self):
        pipelines = apertium.pipelines_from_mode(self.MODE)
        analyser = ["lt-proc", "-w", "/usr/share/apertium/apertium-fra-cat/fra-cat.automorf.bin"]
        rules = ["cg-proc", "-w", "/usr/share/apertium/apertium-fra-cat/fra-cat.rlx.bin"]
        self.assertEqual(pipelines.dictionary, [["apertium-destxt"], analyser])
        self.assertEqual(pipelines.rules, [["apertium-destxt"], analyser, rules])

    def test_unexpected_modes_refused(self):
        for name, mode in [("one stage", "lt-proc -w 'x.automorf.bin'\n"),
                           ("rules first", "cg-proc -w 'x.rlx.bin' | lt-proc -w 'x.automorf.bin'\n"),
                           ("generator instead of analyser", "lt-proc -g 'x.autogen.bin' | cg-proc -w 'x.rlx.bin'\n")]:
            with self.subTest(name):
                with self.assertRaises(apertium.ReferenceError):
                    apertium.pipelines_from_mode(mode)

    def test_lexical_units_counted_past_escapes(self):
        stream = (b"^Depuis/depuis<adv>$ ^un/un<det>$[\n"
                  b"]^a\\^b/a\\^b<n>$ ^\\\\/\\\\<sym>$^./.<sent>$\n")
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "out.txt"
            path.write_bytes(stream)
            self.assertEqual(apertium.count_units(path), 5)


if __name__ == "__main__":
    unittest.main()
