#!/usr/bin/python3
"""Runs the resource converters on a slice of the real data and checks what the workbench will read.

Needs Debian's python3-grammalecte, apertium-fra-cat and lttoolbox-dev.
Usage: /usr/bin/python3 tests/resources/test_converters.py SCRATCH_FOLDER
"""

import os
import re
import shutil
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
sys.path.insert(0, RESOURCES)

import build_folder  # noqa: E402
import convert_compounds  # noqa: E402
import convert_lexicon  # noqa: E402
import cp1252_text as t  # noqa: E402

SCRATCH = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "scratch")
LISTS = os.path.join(RESOURCES, "lists")

LEXICON_LEMMAS = ["manger", "beau", "faire", "aujourd’hui", "porte-monnaie", "grand-mère", "élève", "élever",
                  "cœur", "œuvre", "le", "l’", "Marie", "Paris", "petit", "être", "pas", "avoir", "souris",
                  # locutions and their elements
                  "auprès", "parce", "afin", "quant", "etc", "statu", "antan", "bien", "c’est-à-dire",
                  # abbreviations, numerals, old spellings, capital E, elisions, proper nouns
                  "Mme", "MM", "me", "XIV", "MI", "mi", "piège", "poète", "avènement", "remerciement", "erreur",
                  "ça", "Pons", "Commode", "commode", "New York", "macache"]
COMPOUND_LEMMAS = ["pomme de terre", "parce que", "en fait", "avoir besoin", "d'ailleurs", "à cause de"]

CONTRIBUTION_CODE = re.compile(
    r"(S[MFW][SPX]|[JR][MFX][SPX]|V[1-6][1-8]|VY[MF][SPX]|VX|VF|A|B|BX|BI|P|CS|CC|D[MFX][SPX]|M|N|U|ABR|DIVERS)")
SEQUENCE_LINE = re.compile(r"([^ ,]+(?: [^ ,]+){1,7}),([^,.]*)\.([A-Z]+)(?::([a-z0-9]+))?\t([12])")


def read_raw(path):
    with open(path, "rb") as f:
        return f.read()


def crlf_lines(test, path):
    """The lines of a Windows-1252 file, after checking that every line ends with CR LF."""
    raw = read_raw(path)
    if raw:
        test.assertTrue(raw.endswith(b"\r\n"), path)
        test.assertNotIn(b"\n", raw.replace(b"\r\n", b""), f"{path}: bare line feed")
    return raw.decode("cp1252").split("\r\n")[:-1] if raw else []


class TextRules(unittest.TestCase):
    def test_lower_casing_is_the_workbench_rule(self):
        # The rows of the workbench's own case-rule tests: a form written otherwise is never found.
        rows = [("Etre", "être"), ("Etres", "êtres"), ("Etreinte", "étreinte"), ("Etrennes", "étrennes"),
                ("Elle", "elle"), ("Elles", "elles"), ("Eau", "eau"), ("Eaux", "eaux"), ("Etat", "état"),
                ("Ecole", "école"), ("Echo", "écho"), ("Ecrire", "écrire"), ("Eglise", "église"), ("Eté", "été"),
                ("Ete", "éte"), ("Eole", "éole"), ("Eaque", "éaque"), ("Elève", "élève"), ("Est", "est"),
                ("Entre", "entre"), ("Emma", "emma"), ("Exemple", "exemple"), ("Eux", "eux"), ("Eh", "eh"),
                ("E", "e"), ("Et", "et"), ("ETAT", "etat"), ("Étude", "étude"), ("eTAT", "etat"),
                ("LÉON", "léon"), ("ŒUVRE", "œuvre"), ("ÀÉÎÕÜÝÞ", "àéîõüýþ"), ("3×4", "3×4"), ("STRAßE", "straße"),
                ("ŠŸŽ", "ŠŸŽ"), ("L'ONU", "l'onu"), ("", "")]
        for word, lowered in rows:
            with self.subTest(word=word):
                self.assertEqual(t.minusculiser(word), lowered)

    def test_bucket_keys_follow_the_tagging_window(self):
        rows = [("Zèbre", (5, 11)), ("été", (3, 5)), ("Été", (3, 5)), ("œuvre", (5, 15)), ("Œuvre", (5, 15)),
                ("1789", (4, 0)), ("ûr", (2, 0)), ("anticonstitutionnellement", (15, 1)), ("", (0, 0)),
                ("vin", (3, 11)), ("ça", (2, 3))]
        for word, key in rows:
            with self.subTest(word=word):
                self.assertEqual(t.bucket_key(word), key)
        self.assertEqual(t.bucket_file_name(15, 1), "15a.txt")

    def test_lemma_codes_rebuild_the_lemma(self):
        rows = [("chevaux", "cheval", "2l"), ("chat", "chat", ""), ("bleue", "bleu", "1"), ("aimons", "aimer", "3er"),
                ("Paris", "paris", "5paris"), ("grand", "grandeur", "0eur"), ("abc", "", "3"),
                ("m.", "monsieur", "1onsieur")]
        for form, lemma, code in rows:
            with self.subTest(form=form):
                self.assertEqual(t.lemma_code(form, lemma), code)
                self.assertEqual(t.lemma_from_code(form, code), lemma)

    def test_lemmas_that_an_analysis_cannot_carry_are_refused(self):
        # A suffix beginning with a digit merges into the cut count; "." and "/" end the analysis; a blank
        # would end the tag's l= value.
        rows = [("xiv", "14", False), ("a1", "a2", False), ("b12", "b1", True), ("x", "y.z", False),
                ("x", "y/z", False), ("x", "pomme de terre", False), ("m.", "monsieur", True), ("mme", "madame", True)]
        for form, lemma, readable in rows:
            with self.subTest(form=form, lemma=lemma):
                if readable:
                    convert_lexicon.check_spelling(form, lemma)
                else:
                    with self.assertRaises(convert_lexicon.Skip):
                        convert_lexicon.check_spelling(form, lemma)


class LexiconConverter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = os.path.join(SCRATCH, "lexicon")
        shutil.rmtree(cls.out, ignore_errors=True)
        os.makedirs(cls.out)
        lemmas = os.path.join(cls.out, "lemmas.txt")
        with open(lemmas, "w", encoding="utf-8") as f:
            f.write("\n".join(LEXICON_LEMMAS) + "\n")
        convert_lexicon.main(["--out", cls.out, "--lemmas", lemmas,
                              "--prefixes", os.path.join(LISTS, "PREFIXES.txt")])
        cls.lines = crlf_lines(unittest.TestCase(), os.path.join(cls.out, convert_lexicon.CONTRIBUTION_FILE))

    def test_every_line_is_a_contribution_in_the_workbench_codes(self):
        self.assertGreater(len(self.lines), 250)
        for line in self.lines:
            with self.subTest(line=line):
                form, lemma, code = line.split(",", 2)
                self.assertRegex(form, r"^[^ \t,]+$")
                self.assertNotIn(",", code)
                self.assertTrue(CONTRIBUTION_CODE.fullmatch(code), code)
                self.assertEqual(t.minusculiser(form), form, "a capitalised form is never looked up")
                self.assertNotEqual(t.letter_class(form), 0)
                suffix = t.lemma_code(form, lemma).lstrip("0123456789")
                self.assertFalse(set(suffix) & set("./"), "the lemma must read back from the analysis")

    def test_expected_entries(self):
        expected = ["mangeons,manger,V41", "mangeons,manger,V48", "mangeai,manger,V13", "mangeront,manger,V64",
                    "mangerais,manger,V27", "mangeant,manger,VX", "manger,manger,VF", "mangées,manger,VYFP",
                    "belles,beau,RFP", "beaux,beau,RMP", "porte-monnaie,porte-monnaie,SMX",
                    "grand-mère,grand-mère,SFS", "aujourd’hui,aujourd’hui,A", "aujourd'hui,aujourd'hui,A",
                    "l’,le,DXS", "l',le,DXS", "l',le,P", "élève,élève,SWS", "œuvres,œuvre,SWP",
                    "oeuvres,œuvre,SWP", "coeur,cœur,SMS", "marie,marie,N", "paris,paris,N", "pas,pas,A",
                    "souris,souris,SFX", "est,être,V31", "été,être,VYMX", "macache,macache,A", "anti-,anti-,DIVERS",
                    "néo-,néo-,DIVERS"]
        for line in expected:
            with self.subTest(line=line):
                self.assertIn(line, self.lines)

    def test_words_of_locutions_take_the_category_of_their_locution(self):
        expected = ["auprès,auprès,B", "parce,parce,CS", "afin,afin,BI", "quant,quant,B", "etc,etc,A",
                    "statu,statu,SMX", "antan,antan,JXX", "est-à-dire,c'est-à-dire,CC"]
        for line in expected:
            with self.subTest(line=line):
                self.assertIn(line, self.lines)
        # The conjunctive bien of bien que gives way to the adverb, noun and adjective.
        self.assertNotIn("bien,bien,CS", self.lines)
        self.assertIn("bien,bien,A", self.lines)
        words = crlf_lines(self, os.path.join(self.out, convert_lexicon.LOCUTION_WORDS_FILE))
        self.assertEqual(set(words) & {"auprès", "parce", "afin", "quant", "etc", "statu", "est-à-dire", "bien"},
                         {"auprès", "parce", "afin", "quant", "etc", "statu", "est-à-dire"})

    def test_forms_the_lexicon_lacks_fill_gaps_only(self):
        present = ["m.,monsieur,ABR", "mm.,messieurs,ABR", "mme,madame,ABR", "mme.,madame,ABR", "me.,maître,ABR",
                   "p.,page,ABR", "cf,confer,ABR", "cf.,confer,ABR", "etc.,etc,ABR", "xiv,xiv,U", "piége,piège,SMS",
                   "piéges,piège,SMP", "poëte,poète,SMS", "avénement,avènement,SMS",
                   "remercîment,remerciement,SMS", "érreur,erreur,SFS", "étes,être,V51", "ç',ça,P", "pons,pons,N",
                   "new-york,new-york,N"]
        # me is a pronoun and mi a note, and commode a common word: none gets a further reading.
        absent = ["me,maître,ABR", "p,page,ABR", "mi,mi,U", "commode,commode,N", "mme,mme,ABR"]
        for line in present:
            with self.subTest(line=line):
                self.assertIn(line, self.lines)
        for line in absent:
            with self.subTest(line=line):
                self.assertNotIn(line, self.lines)

    def test_entries_left_out(self):
        forms = {line.split(",", 1)[0] for line in self.lines}
        # The noun "a" (the letter) gives way to the verb; the literary "mangé-je" is not a participle.
        self.assertNotIn("a,a,SMX", self.lines)
        self.assertNotIn("mangé,manger,V11", self.lines)
        self.assertIn("mangé,manger,VYMS", self.lines)
        self.assertNotIn("Paris", forms)

    def test_participles_come_before_the_finite_forms_of_the_same_form(self):
        # The integration merges a finite code into an earlier one; a participle read first stays a
        # reading of its own, so "a fait" can still be told from "il fait".
        self.assertLess(self.lines.index("fait,faire,VYMS"), self.lines.index("fait,faire,V31"))
        # A third person of the present comes first, then the imperative, merged into the persons 3 and 2.
        self.assertLess(self.lines.index("mange,manger,V31"), self.lines.index("mange,manger,V28"))
        self.assertLess(self.lines.index("mange,manger,V28"), self.lines.index("mange,manger,V11"))
        # Without a third person the inflector's order stays.
        self.assertLess(self.lines.index("mangeons,manger,V41"), self.lines.index("mangeons,manger,V48"))

    def test_verb_classes(self):
        lines = crlf_lines(self, os.path.join(self.out, convert_lexicon.VERB_CLASS_FILE))
        self.assertTrue(lines[0].startswith("VERBE\t"))
        for line in lines[1:]:
            fields = line.split("\t")
            self.assertEqual(len(fields), 4, line)
            self.assertIn("x", fields[1:])
            self.assertNotEqual(fields[1:], ["x", "x", "x"])
            self.assertTrue(all(f in ("", "x") for f in fields[1:]))


class Supplements(unittest.TestCase):
    def test_spellings_derived_from_the_lexicon(self):
        lines = ["collège,collège,SMS", "protège,protéger,V31", "poème,poème,SMS", "avènement,avènement,SMS",
                 "remerciement,remerciement,SMS", "dévouement,dévouement,SMS", "chat,chat,SMS"]
        self.assertEqual(list(convert_lexicon.old_spelling_entries(lines)),
                         [("collége", "collège", "SMS"), ("protége", "protéger", "V31"), ("poëme", "poème", "SMS"),
                          ("avénement", "avènement", "SMS"), ("remercîment", "remerciement", "SMS"),
                          ("dévoûment", "dévouement", "SMS")])
        # What a sentence-initial E without its accent becomes once the workbench lower-cases it; forms that
        # come back unchanged (état from Etat, elle, être, êtres, entre) need nothing.
        lines = ["erreur,erreur,SFS", "êtes,être,V51", "éphémère,éphémère,JXS", "enlever,enlever,VF",
                 "état,état,SMS", "elle,elle,P", "elles,elles,P", "être,être,VF", "êtres,être,SMP", "entre,entre,BX"]
        self.assertEqual(list(convert_lexicon.capital_e_entries(lines)),
                         [("érreur", "erreur", "SFS"), ("étes", "être", "V51"), ("ephémère", "éphémère", "JXS"),
                          ("énlever", "enlever", "VF")])

    def test_abbreviations_as_the_segmentation_delivers_them(self):
        entries = list(convert_lexicon.abbreviation_entries(["etc", "m", "mme"], {"m": "monsieur", "mme": "madame",
                                                                                  "mgr": "monseigneur"}))
        self.assertEqual(entries, [("etc.", "etc", "ABR"), ("etc", "etc", "ABR"), ("m.", "monsieur", "ABR"),
                                   ("mme.", "madame", "ABR"), ("mme", "madame", "ABR"),
                                   ("mgr.", "monseigneur", "ABR"), ("mgr", "monseigneur", "ABR")])

    def test_a_supplement_yields_to_the_lexicon_and_to_earlier_supplements(self):
        conv = convert_lexicon.Converter()
        conv.lines = ["mi,mi,SMX", "mer,mer,SFS"]
        conv.settle()
        conv.add_supplement("nombres", [("MI", "MI", "U"), ("XIV", "XIV", "U"), ("XIV", "XIV", "N")])
        conv.add_supplement("noms", [("Xiv", "Xiv", "N"), ("Pons", "Pons", "N"), ("1er", "1er", "J")])
        conv.finish()
        self.assertEqual(conv.lines, ["mer,mer,SFS", "mi,mi,SMX", "pons,pons,N", "xiv,xiv,N", "xiv,xiv,U"])
        self.assertEqual(conv.skipped["nombres : forme déjà connue"], 1)
        self.assertEqual(conv.skipped["noms : forme déjà connue"], 1)
        self.assertEqual(conv.skipped["initiale hors des seaux du dictionnaire"], 1)

    def test_buckets_past_the_limit_are_named(self):
        lines = [f"a{n:03d},a,SMS" for n in range(5)] + ["b1,b,SMS"]
        self.assertEqual(convert_lexicon.overfull_buckets(lines, limit=4), [((4, 1), 5)])
        self.assertEqual(convert_lexicon.overfull_buckets(lines, limit=5), [])


class LexiconChoices(unittest.TestCase):
    """Which readings and lemmas the converter keeps where the sources disagree or overreach."""

    def test_rare_homographs_of_grammatical_words(self):
        lines = ["dans,dans,B", "dans,dan,SMP", "sur,sur,B", "sur,sur,JMS", "sous,sous,B", "sous,sou,SMP",
                 "mais,mais,CC", "mais,mai,SMP", "suis,être,V11", "suis,suivre,V11", "suis,suivre,V21",
                 "rien,rien,P", "porte,porte,SFS", "porte,porter,V31", "seul,seul,SMS"]
        apertium = {"dans": {"pr"}, "sur": {"pr", "adj"}, "sous": {"pr"}, "mais": {"cnjcoo", "n"}}
        listed = [("mais", "S", None), ("suis", "V", {"suivre"}), ("seul", "S", None)]
        rare = convert_lexicon.rare_homograph_lines(lines, lambda forms: {f: apertium.get(f) for f in forms},
                                                    listed)
        # The analyser lacks dan and sou; it has the adjective sur; a listed reading goes, by lemma where one
        # is given; a form without a grammatical reading (porte) is not looked at, and no form loses all its
        # readings (seul).
        self.assertEqual(rare, {"dans,dan,SMP", "sous,sou,SMP", "mais,mai,SMP", "suis,suivre,V11",
                                "suis,suivre,V21"})

    def test_listed_homographs_read_from_the_list(self):
        pairs = convert_lexicon.read_pairs(os.path.join(LISTS, convert_lexicon.RARE_HOMOGRAPHS_FILE))
        self.assertIn(("mais", "S", None), pairs)
        self.assertIn(("suis", "V", {"suivre"}), pairs)
        bad = os.path.join(SCRATCH, "homographes_mal_formes.txt")
        os.makedirs(SCRATCH, exist_ok=True)
        with open(bad, "w", encoding="utf-8") as f:
            f.write("# commentaire\nmais\n")
        with self.assertRaises(ValueError):
            convert_lexicon.read_pairs(bad)

    def test_nouns_under_their_own_lemma(self):
        lines = ["carrière,carrier,SFS", "plaines,plain,RFP", "gourmettes,gourmette,SFP",
                 "joueuse,joueur,SFS", "nette,net,SFS", "nette,net,JFS", "droite,droit,RFS", "fieux,fieu,SMP",
                 "moyenne,moyen,RFS", "entraineur,entraîneur,SMS"]
        analyses = {"carrière": ({"carrière"}, set()), "plaines": ({"plaine"}, set()),
                    "gourmettes": ({"gourmet"}, set()), "joueuse": ({"joueur"}, {"joueur"}),
                    "nette": ({"nette"}, set()), "droite": ({"droite"}, {"droit"}), "fieux": ({"fiel"}, set()),
                    "moyenne": ({"moyenne"}, set()), "entraineur": ({"entraineur"}, set())}
        drop, add = convert_lexicon.noun_lemma_lines(lines, lambda forms: analyses, {"moyen"})
        # gourmet and fiel are not the forms' own singular; joueur is the lexicon's lemma already; nette and
        # droite are adjectives too, and moyen an adjective listed first, which the analyser lacks here; the
        # analyser's entraineur is the reformed spelling of the lemma.
        self.assertEqual(drop, {"carrière,carrier,SFS", "plaines,plain,RFP"})
        self.assertEqual(add, ["carrière,carrière,SFS", "plaines,plaine,SFP"])

    def test_lemmas_and_readings_taken_from_the_lexicon_entries(self):
        conv = convert_lexicon.Converter()
        entries = [("tous", "tous", ":G:Di:m:p/*"), ("une", "une", ":G:Di:f:s/*"),
                   ("la", "la", ":G:D:f:s/*"), ("la", "la", ":G:Oo:Ov:f:s/*"), ("ses", "ses", ":G:Dp:e:p/*"),
                   ("cette", "cette", ":G:Dd:f:s/*"), ("celles", "celle", ":G:Od:f:p/*"),
                   ("œil", "œil", ":N:m:s/*"),
                   ("paraissait", "paraître", ":V3ei_____a:Iq:3s/M"), ("paraissait", "paraitre", ":V3ei_____a:Iq:3s/R"),
                   ("naitre", "naitre", ":V3_i_n__e_:Y/R"), ("km", "m", ":N:m:i;S/*"), ("i", "i", ":N:m:i/*"),
                   ("Los", "Los", ":A:e:i#C/*"), ("Costa", "Costa", ":A:e:i/*"), ("XIXe", "XIXe", ":A:e:s;é/*"),
                   ("IIdes", "IIdes", ":A:f:p;é/*"), ("Eva", "Eva", ":M1:f:i/*"), ("Eric", "Eric", ":M1:m:i/*"),
                   ("Éric", "Éric", ":M1:m:i/*"), ("Égypte", "Égypte", ":N:f:i#P/*")]
        for form, lemma, tags in entries:
            conv.add_entry(form, lemma, tags)
        conv.settle()
        conv.add_supplement("chiffres romains", convert_lexicon.roman_entries({"I"}))
        conv.finish()
        # The articles and the pronoun la under le, ses under son, cette under ce, celles under celui, as the
        # dictionaries file them; the spelling with "oe" keeps the lemma œil; a name keeps the plain E of its
        # spelling, and one spelt both ways (Eric, Éric) is one reading.
        self.assertEqual(conv.lines, ["celles,celui,P", "cette,ce,DFS", "costa,costa,N",
                                      "i,i,U", "iides,iides,JFP", "km,km,SMX", "la,le,DFS", "la,le,P", "los,los,N",
                                      "naitre,naitre,VF", "oeil,œil,SMS", "paraissait,paraître,V32", "ses,son,DXP",
                                      "tous,tout,DMP", "une,un,DFS", "xixe,xixe,JXS", "égypte,égypte,N",
                                      "éric,eric,N", "éva,eva,N", "œil,œil,SMS"])


    def test_proper_homographs_only_of_nouns(self):
        conv = convert_lexicon.Converter()
        conv.lines = ["berger,berger,SMS", "petit,petit,RMS", "grand,grand,JMS", "centre,centre,SMS",
                      "centre,centrer,V11"]
        conv.add_proper_homographs([("Berger", "Berger", "N"), ("Petit", "Petit", "N"), ("Grand", "Grand", "N"),
                                    ("Centre", "Centre", "N"), ("Lyon", "Lyon", "N")])
        # Petit is a noun and an adjective, Centre a verb form too, Lyon no common word: none gets the reading.
        self.assertEqual(conv.lines[5:], ["berger,berger,N"])

    def test_rare_nouns_get_a_proper_noun_reading(self):
        conv = convert_lexicon.Converter()
        conv.lines = ["alliance,alliance,SFS", "centre,centre,SMS", "ranch,ranch,SMS", "ranchs,ranch,SMP",
                      "berger,berger,SMS", "berger,berger,N", "rance,rance,JXS", "rance,rance,SMS",
                      "dancing,dancing,SMS", "ile,île,SFS"]
        conv.add_rare_noun_names({"alliance": 19, "centre": 20, "ranch": 1, "berger": 3, "rance": 0})
        # Below 20 uses in the novels (or none): alliance, ranch, ranchs, dancing; centre is used enough,
        # berger has the reading already, rance is an adjective too, ile a spelling of île.
        self.assertEqual(conv.lines[10:], ["alliance,alliance,N", "dancing,dancing,N", "ranch,ranch,N",
                                           "ranchs,ranchs,N"])

    def test_proper_homographs_of_rare_adjectives_and_verb_forms(self):
        conv = convert_lexicon.Converter()
        conv.lines = ["pompée,pomper,VYFS", "viens,venir,V11", "viens,venir,V21", "centre,centre,SMS",
                      "centre,centrer,V11", "mariner,mariner,VF", "black,black,RXS", "petit,petit,RMS",
                      "en,en,P"]
        entries = [("Pompée", "Pompée", "N"), ("Viens", "Viens", "N"), ("Centre", "Centre", "N"),
                   ("Mariner", "Mariner", "N"), ("Black", "Black", "N"), ("Petit", "Petit", "N"),
                   ("En", "En", "N")]
        frequencies = {"pompée": 5, "viens": 1267, "centre": 30, "black": 2, "petit": 9000, "en": 19}
        conv.add_proper_homographs(entries, frequencies)
        # An adjective or verb form seldom met in the novels (or never) gets the reading, a frequent one
        # does not (Viens opens sentences, Petit names), nor a grammatical word, however rare.
        self.assertEqual(conv.lines[9:], ["pompée,pompée,N", "mariner,mariner,N", "black,black,N"])
        # Without the counts, only the forms that are nouns alone get it.
        conv.lines = conv.lines[:9]
        conv.add_proper_homographs(entries)
        self.assertEqual(conv.lines[9:], [])

    def test_feminine_nouns_under_their_own_lemma(self):
        lines = ["actrice,acteur,SFS", "actrices,acteur,SFP", "acteur,acteur,SMS", "commune,commun,RFS",
                 "communes,commun,RFP", "amie,ami,RFS", "cathédrale,cathédrale,SFS", "cathédrale,cathédral,JFS",
                 "souris,souris,SFX", "fois,foi,SFP", "foi,foi,SFS", "bonne,bon,RFS", "bonnes,bon,RFP",
                 "maternelle,maternelle,SFS", "maternelle,maternel,JFS", "productrice,producteur,RFS",
                 "productrices,producteur,RFP", "meilleure,meilleur,RFS", "boite,boîte,SFS", "veuve,veuf,RFS",
                 "veuves,veuf,RFP", "neuve,neuf,RFS"]
        analyses = {"commune": ({"commune"}, {"commun"}), "communes": ({"commune"}, {"commun"}),
                    "amie": ({"ami"}, {"ami"}), "cathédrale": ({"cathédrale"}, set()),
                    "bonne": ({"bonne"}, {"bon"}), "bonnes": ({"bonne"}, {"bon"}),
                    "maternelle": ({"maternelle"}, {"maternel"})}
        drop, add, own = convert_lexicon.feminine_noun_lines(lines, lambda forms: {f: analyses[f] for f in forms
                                                                                   if f in analyses},
                                                             {"bon", "maternel"}, {"veuve"})
        # A feminine noun always; a noun-adjective where the analyser has the noun as a word of its own (not
        # amie, under ami), where it is an agent noun in -trice (not meilleure), or where it is listed as a
        # noun first (veuve and its plural; not neuve), unless its adjective is listed first (bonne,
        # maternelle); fois stays the plural of foi, and the reformed boite under its traditional spelling.
        self.assertEqual(drop, {"actrice,acteur,SFS", "actrices,acteur,SFP", "commune,commun,RFS",
                                "communes,commun,RFP", "productrice,producteur,RFS",
                                "productrices,producteur,RFP", "veuve,veuf,RFS", "veuves,veuf,RFP"})
        self.assertEqual(sorted(add), ["actrice,actrice,SFS", "actrices,actrice,SFP", "commune,commune,RFS",
                                       "communes,commune,RFP", "productrice,productrice,RFS",
                                       "productrices,productrice,RFP", "veuve,veuve,RFS", "veuves,veuve,RFP"])
        self.assertEqual(own, {"commune", "communes", "cathédrale"})

    def test_adjectives_that_are_also_nouns_become_noun_adjectives(self):
        lines = ["long,long,JMS", "longs,long,JMP", "littoral,littoral,JMS", "vert,vert,JMS", "vert,vert,SMS",
                 "mondial,mondial,JMS", "longue,long,JFS", "partenaires,partenaire,SWP", "connu,connu,SMS",
                 "connu,connaître,VYMS", "jésuite,jésuite,SWS"]
        analyses = {"long": ({"long"}, {"long"}), "longs": ({"long"}, {"long"}),
                    "littoral": ({"littoral"}, {"littoral"}), "mondial": (set(), {"mondial"}),
                    "longue": ({"longue"}, {"long"}), "partenaires": ({"partenaire"}, {"partenaire"}),
                    "connu": ({"connu"}, {"connu"}), "jésuite": ({"jésuite"}, set())}
        asked = []

        def analyse(forms):
            asked.extend(forms)
            return {f: analyses[f] for f in forms if f in analyses}

        drop, add = convert_lexicon.noun_adjective_lines(lines, analyse)
        # The analyser's noun or adjective must have the line's own lemma (not la longue); mondial is no noun
        # and jésuite no adjective there; vert, both already, and connu, a participle too, are not asked about.
        self.assertEqual(drop, {"long,long,JMS", "longs,long,JMP", "littoral,littoral,JMS",
                                "partenaires,partenaire,SWP"})
        self.assertEqual(sorted(add), ["littoral,littoral,RMS", "long,long,RMS", "longs,long,RMP",
                                       "partenaires,partenaire,RXP"])
        self.assertFalse({"vert", "connu"} & set(asked))

    def test_nouns_that_are_only_pronouns_for_the_analyser(self):
        lines = ["uns,un,SMP", "unes,un,SFP", "autres,autre,RXP", "rien,rien,SMS", "rien,rien,P", "chat,chat,SMS"]
        pronouns = {"uns": {"un"}, "unes": {"un"}, "rien": {"rien"}}
        drop, add = convert_lexicon.pronoun_lines(lines, lambda forms: {f: pronouns[f] for f in forms
                                                                        if f in pronouns})
        # autres is a noun-adjective and rien a pronoun already: only the forms that are nouns alone change.
        self.assertEqual(drop, {"uns,un,SMP", "unes,un,SFP"})
        self.assertEqual(sorted(add), ["unes,un,P", "uns,un,P"])

    def test_reformed_spellings_take_the_traditional_lemma(self):
        reformed = {"abime,abime,SMS", "abime,abimer,V31", "entrainement,entrainement,SMS",
                    "évènement,évènement,SMS", "ognon,ognon,SMS", "paraitre,paraitre,VF"}
        lines = sorted(reformed) + ["abîme,abîme,SMS", "abîma,abîmer,V33", "entraînement,entraînement,SMS",
                                    "événement,événement,SMS", "oignon,oignon,SMS", "paraitre,paraître,VF",
                                    "abime,abime,JMS"]
        counts = convert_lexicon.collections.Counter()
        out = convert_lexicon.traditional_lemmas(lines, reformed, counts)
        # ognon has no traditional spelling that differs by a mark; lines outside the reform stay as they are
        # (the adjective abime).
        self.assertEqual(out[:6], ["abime,abîme,SMS", "abime,abîmer,V31", "entrainement,entraînement,SMS",
                                   "ognon,ognon,SMS", "paraitre,paraître,VF", "évènement,événement,SMS"])
        self.assertEqual(out[6:], lines[6:])
        self.assertEqual(sum(counts.values()), 5)

    def test_plurals_filed_under_themselves_take_their_singular(self):
        lines = ["yeux,yeux,SMP", "œil,œil,SMS", "vacances,vacances,SFP", "cieux,cieux,SMP", "gens,gens,SMP",
                 "années-lumière,années-lumière,SFP", "année-lumière,année-lumière,SFS",
                 "arrière-gardes,arrière-gardes,SFP", "arrière-garde,arrière-garde,SMS"]
        analyses = {"yeux": ({"œil"}, set()), "vacances": ({"vacance"}, set()), "cieux": ({"ciel"}, set()),
                    "gens": ({"gens"}, set())}
        drop, add = convert_lexicon.irregular_plural_lines(lines, lambda forms: {f: analyses[f] for f in forms
                                                                                 if f in analyses})
        # The lexicon has no singular vacance or ciel here: yeux moves, and a hyphenated plural that the
        # analyser lacks to its singular of the same gender (not arrière-garde, masculine here).
        self.assertEqual(drop, {"yeux,yeux,SMP", "années-lumière,années-lumière,SFP"})
        self.assertEqual(sorted(add), ["années-lumière,année-lumière,SFP", "yeux,œil,SMP"])

    def test_rare_verbs_leave_the_nouns_they_share_forms_with(self):
        lines = ["chose,chose,SFS", "chose,choser,V31", "chosé,choser,VYMS", "chosé,chosé,JMS",
                 "chosait,choser,V32", "place,place,SFS",
                 "place,placer,V31", "placé,placer,VYMS", "placer,placer,VF", "sombre,sombre,JXS",
                 "sombre,sombrer,V31", "sombra,sombrer,V33"]
        frequencies = {"chose": 5000, "chosait": 1, "placé": 300, "placer": 100, "sombra": 19}
        self.assertEqual(convert_lexicon.rare_verb_lines(lines, frequencies, threshold=20),
                         {"chose,choser,V31", "sombre,sombrer,V31"})

    def test_participles_of_verbs_nobody_uses_leave_their_nouns(self):
        lines = ["retraite,retraite,SFS", "retraite,retraire,VYFS", "retraire,retraire,VF",
                 "élu,élu,RMS", "élu,élire,VYMS", "élire,élire,VF", "élit,élire,V31",
                 "député,député,SMS", "député,députer,VYMS", "députa,députer,V33",
                 "licencié,licencié,RMS", "licencié,licencier,VYMS", "licencier,licencier,VF",
                 "couru,courir,VYMS", "courir,courir,VF",
                 "dépourvue,dépourvue,SFS", "dépourvue,dépourvoir,VYFS", "dépourvu,dépourvoir,VYMS",
                 "dépourvu,dépourvu,JMS", "retrait,retraire,VYMS", "retrait,retrait,SMS",
                 "enceinte,enceinte,SFS", "enceinte,enceindre,VYFS", "enceint,enceindre,VYMS",
                 "méchant,méchant,RMS", "méchant,mécher,VX"]
        frequencies = {"retraite": 473, "retraire": 1, "élu": 50, "élire": 30, "élit": 10, "député": 120,
                       "députa": 4, "licencié": 9, "licencier": 2, "couru": 80,
                       "dépourvue": 3000, "dépourvu": 3500, "enceinte": 176, "méchant": 307}
        # Kept: élu (élire has 40 uses), licencié (a rare verb, but its noun is not forty times as frequent),
        # couru (no noun or adjective); député (filed under the participle itself); dépourvue and dépourvu
        # (the participle of dépourvoir is an adjective); enceinte (its masculine enceint is only the verb's,
        # so the participle carries the adjective).
        self.assertEqual(convert_lexicon.rare_participle_lines(lines, frequencies),
                         {"retraite,retraire,VYFS", "méchant,mécher,VX"})

    def test_a_feminine_noun_meets_the_adjective_of_another_lemma_second(self):
        # The integration joins the two into one noun-adjective analysis under the lemma it meets second.
        lines = ["maternelle,maternel,JFS", "maternelle,maternelle,SFS", "mater,mater,SMS",
                 "nette,net,JFS", "nette,netter,V11", "nette,nette,SFS", "pomme,pomme,SFS",
                 "amie,ami,JFS", "amie,ami,SFS", "ourse,ours,JFS", "ourse,ourse,SWS"]
        self.assertEqual(convert_lexicon.nouns_before_adjectives(lines),
                         ["maternelle,maternelle,SFS", "maternelle,maternel,JFS", "mater,mater,SMS",
                          "nette,nette,SFS", "nette,net,JFS", "nette,netter,V11", "pomme,pomme,SFS",
                          "amie,ami,JFS", "amie,ami,SFS", "ourse,ours,JFS", "ourse,ourse,SWS"])
        # A noun that is a word of its own comes second: the joined analysis keeps its lemma.
        self.assertEqual(convert_lexicon.nouns_before_adjectives(
            ["cathédrale,cathédral,JFS", "cathédrale,cathédrale,SFS"], {"cathédrale"}),
            ["cathédrale,cathédral,JFS", "cathédrale,cathédrale,SFS"])
        self.assertEqual(convert_lexicon.nouns_before_adjectives(
            ["cathédrale,cathédral,JFS", "cathédrale,cathédrale,SFS"]),
            ["cathédrale,cathédrale,SFS", "cathédrale,cathédral,JFS"])
        # The noun-adjective of an adjective listed first comes second, after the noun seconde.
        lines = ["seconde,second,RFS", "seconde,seconde,SFS", "seconde,seconder,V31"]
        self.assertEqual(convert_lexicon.nouns_before_adjectives(lines), lines)
        self.assertEqual(convert_lexicon.nouns_before_adjectives(lines, adjectives_first={"second"}),
                         ["seconde,seconde,SFS", "seconde,second,RFS", "seconde,seconder,V31"])


class CompoundConverter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = os.path.join(SCRATCH, "compounds")
        shutil.rmtree(cls.out, ignore_errors=True)
        os.makedirs(cls.out)
        lexicon = os.path.join(cls.out, "lexicon.txt")
        t.write_lines(lexicon, ["en,en,BX", "fait,fait,SMS", "pomme,pomme,SFS", "de,de,BX", "terre,terre,SFS",
                                "que,que,CS", "ai,avoir,V11", "besoin,besoin,SMS", "d',de,BX",
                                "ailleurs,ailleurs,A", "à,à,BX", "cause,cause,SFS", "parce,parce,CS"])
        # parce is a simple form, but one that exists only inside locutions: the list beside the lexicon
        # keeps parce que unambiguous.
        t.write_lines(os.path.join(cls.out, convert_compounds.LOCUTION_WORDS_FILE), ["parce"])
        lemmas = os.path.join(cls.out, "lemmas.txt")
        with open(lemmas, "w", encoding="utf-8") as f:
            f.write("\n".join(COMPOUND_LEMMAS) + "\n")
        convert_compounds.main(["--lexicon", lexicon, "--lists", LISTS, "--out", cls.out, "--lemmas", lemmas])
        cls.lines = crlf_lines(unittest.TestCase(), os.path.join(cls.out, convert_compounds.SEQUENCES_FILE))

    def test_every_line_is_a_new_sequence(self):
        self.assertGreater(len(self.lines), 20)
        for line in self.lines:
            with self.subTest(line=line):
                self.assertTrue(SEQUENCE_LINE.fullmatch(line), line)
                self.assertEqual(t.minusculiser(line.split(",")[0]), line.split(",")[0])

    def test_a_word_that_exists_only_in_locutions_keeps_them_unambiguous(self):
        tokenizer = convert_compounds.Tokenizer(["d"], ["il"])
        rows = [({"parce", "que"}, "1"), ({"que"}, "2")]
        for simple_forms, half in rows:
            with self.subTest(simple_forms=simple_forms):
                compounds = convert_compounds.Compounds(simple_forms, tokenizer)
                compounds.add("parce que", "parce que<cnjadv>")
                self.assertEqual(compounds.output_lines(), [f"parce que,parce que.CS\t{half}"])

    def test_expected_sequences(self):
        expected = ["pomme de terre,pomme de terre.SF:s\t2", "pommes de terre,pomme de terre.SF:p\t2",
                    "parce que,parce que.CS\t2", "en fait,en fait.A\t1", "ai besoin,avoir besoin.V:1a\t1",
                    "avions besoin,avoir besoin.V:4b\t2", "d' ailleurs,d'ailleurs.A\t1",
                    "à cause de,à cause de.BX\t1"]
        for line in expected:
            with self.subTest(line=line):
                self.assertIn(line, self.lines)


class PathWalker(unittest.TestCase):
    # a b -> "a b<adv>"; "ab" has no blank; "x" loops on itself before " y"; "c d" ends with a join.
    ATT = """0\t1\ta\ta\t0.0
1\t2\t \t \t0.0
2\t3\tb\tb\t0.0
3\t4\tε\t<adv>\t0.0
0\t5\ta\ta\t0.0
5\t4\tb\t<n>\t0.0
0\t6\tx\tx\t0.0
6\t6\tx\tx\t0.0
6\t7\t \t \t0.0
7\t4\ty\t<adv>\t0.0
0\t8\tc\tc\t0.0
8\t9\t \t \t0.0
9\t10\td\td\t0.0
10\t4\tε\t+le<det>\t0.0
4\t0.0
--
0\t1\tp\tp\t0.0
1\t2\t'\t'\t0.0
2\t3\tq\tq<pr>\t0.0
3\t0.0
"""

    def test_acyclic_paths_that_cross_a_blank_or_an_apostrophe(self):
        sections = convert_compounds.read_att(self.ATT.splitlines(True))
        paths = sorted(p for s in sections for p in convert_compounds.blank_paths(s))
        self.assertEqual(paths, [("a b", "a b<adv>"), ("c d", "c d+le<det>"), ("p'q", "p'q<pr>")])

    # Proper nouns: "Lu" and "Li-Po" are single tokens; "Ab" is a noun, "C D" and "O'B" are cut by the segmentation.
    NP_ATT = """0\t1\tL\tL\t0.0
1\t2\tu\tu\t0.0
2\t9\tε\t<np>\t0.0
1\t3\ti\ti\t0.0
3\t4\t-\t-\t0.0
4\t5\tP\tP\t0.0
5\t6\to\to\t0.0
6\t9\tε\t<np>\t0.0
0\t7\tA\tA\t0.0
7\t8\tb\tb\t0.0
8\t9\tε\t<n>\t0.0
0\t10\tC\tC\t0.0
10\t11\t \t \t0.0
11\t12\tD\tD\t0.0
12\t9\tε\t<np>\t0.0
0\t13\tO\tO\t0.0
13\t14\t'\t'\t0.0
14\t15\tB\tB\t0.0
15\t9\tε\t<np>\t0.0
9\t16\tε\t<ant>\t0.0
16\t0.0
"""

    def test_single_token_paths_of_one_tag(self):
        sections = convert_compounds.read_att(self.NP_ATT.splitlines(True))
        paths = sorted(p for s in sections for p in convert_compounds.single_token_paths(s, "<np>"))
        self.assertEqual(paths, [("Li-Po", "Li-Po<np><ant>"), ("Lu", "Lu<np><ant>")])

    def test_analysis_split_and_categories(self):
        rows = [("pomme<n><f><pl># de terre", ("pomme de terre", ["n", "f", "pl"]), ("SF", "p")),
                ("grand<adj><mf><sp>", ("grand", ["adj", "mf", "sp"]), ("J", "xx")),
                ("avoir besoin<vblex><pri><p1><sg>", ("avoir besoin", ["vblex", "pri", "p1", "sg"]), ("V", "1a")),
                ("faire face<vblex><pp><f><pl>", ("faire face", ["vblex", "pp", "f", "pl"]), ("V", "yfp")),
                ("faire face<vblex><imp><p2><pl>", ("faire face", ["vblex", "imp", "p2", "pl"]), ("V", "5i")),
                ("parce que<cnjadv>", ("parce que", ["cnjadv"]), ("CS", ""))]
        for analysis, split, cat in rows:
            with self.subTest(analysis=analysis):
                self.assertEqual(convert_compounds.split_analysis(analysis), split)
                self.assertEqual(convert_compounds.category(split[1]), cat)
        self.assertIsNone(convert_compounds.split_analysis("de<pr>+le<det><def><m><sg>"))

    def test_surfaces_are_cut_as_the_segmentation_cuts_them(self):
        tokenizer = convert_compounds.Tokenizer(["l", "d", "qu", "jusqu"], ["il", "t", "je"])
        rows = [("chef d’orchestre", ["chef", "d'", "orchestre"]), ("jusqu'à présent", ["jusqu'", "à", "présent"]),
                ("aujourd'hui même", ["aujourd'hui", "même"]), ("y a-t-il", ["y", "a", "-t", "-il"]),
                ("Nations Unies", ["nations", "unies"]), ("rendez-vous galant", ["rendez-vous", "galant"])]
        for surface, words in rows:
            with self.subTest(surface=surface):
                self.assertEqual(tokenizer.words(surface), words)


class ResourceFolder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.staging = os.path.join(SCRATCH, "folder-staging")
        cls.root = os.path.join(SCRATCH, "kelmo_res")
        for folder in (cls.staging, cls.root):
            shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(cls.staging)
        t.write_lines(os.path.join(cls.staging, convert_lexicon.CONTRIBUTION_FILE), ["the,the,SMS", "chat,chat,SMS"])
        t.write_lines(os.path.join(cls.staging, convert_lexicon.VERB_CLASS_FILE), ["VERBE\tA\tB\tC", "aimer\tx\t\t"])
        t.write_lines(os.path.join(cls.staging, convert_lexicon.DIAERESIS_FILE), ["naïf", "Naïf"])
        t.write_lines(os.path.join(cls.staging, convert_lexicon.NUMBER_WORDS_FILE), ["trois", "deux"])
        # Debian's word lists, reduced to a few entries: words, possessives, digits, a French form, a
        # character outside Windows-1252.
        cls.dict = os.path.join(SCRATCH, "dict")
        os.makedirs(cls.dict, exist_ok=True)
        for name, words in [("ngerman", ["Hund", "Straße", "Łódź"]), ("american-english", ["dog", "dog's", "42nd", "chat"]),
                            ("spanish", ["perro"]), ("italian", ["cane", "cane"])]:
            with open(os.path.join(cls.dict, name), "w", encoding="utf-8") as f:
                f.write("\n".join(words) + "\n")
        build_folder.main(["--lists", LISTS, "--staging", cls.staging, "--out", cls.root, "--dict", cls.dict])

    def util(self, name):
        return crlf_lines(self, os.path.join(self.root, "utilitaires", name))

    def test_every_bucket_file_exists(self):
        buckets = {f"{n}{chr(96 + c)}.txt" for n in range(1, 16) for c in range(1, 21)}
        compounds = {f"{n}{chr(96 + c)}.txt" for n in range(2, 9) for c in range(1, 21)}
        foreign = {f"{n}_{k:02d}.txt" for n in range(1, 16) for k in range(1, 12)}
        rows = [("dico/sorven", buckets | {"TREMAS.txt"}), ("dico/sorven_accents", buckets),
                ("rescor/rescor", buckets), ("incor/incor", buckets), ("dico/FILTRAGE", buckets),
                ("dico/comp/namb", compounds), ("dico/comp/amb", compounds), ("utilitaires/ETRANGERS", foreign)]
        self.assertEqual((len(buckets), len(compounds), len(foreign)), (300, 140, 165))
        for folder, names in rows:
            with self.subTest(folder=folder):
                self.assertEqual(set(os.listdir(os.path.join(self.root, folder))), names)
        self.assertTrue(os.path.isfile(os.path.join(self.root, "utilitaires", "COMPOSANTS.txt")))

    def test_lists_keep_within_what_their_readers_hold(self):
        rows = [("elide.txt", 1, 100), ("postclit.txt", 1, 60), ("PREFIXES.txt", 1, 100),
                ("preverb.txt", 3, None), ("prenom.txt", 2, None), ("prevernom.txt", 4, None),
                ("POSTCLIT_DESAMB.txt", 2, 200), ("substi_car.txt", 2, 500), ("noms_de_mois.txt", 1, 12),
                ("postclit2.txt", 1, 100)]
        for name, fields, most in rows:
            with self.subTest(name=name):
                lines = self.util(name)
                self.assertTrue(lines)
                self.assertNotIn("", lines)
                if most:
                    self.assertLessEqual(len(lines), most)
                for line in lines:
                    self.assertEqual(len(line.split("\t")), fields, line)

    def test_statistics_word_lists_are_written(self):
        # Windows-1252 with CR LF; the function words of this lexicon are only the post-clitics.
        self.assertIn("-il", self.util("outils_3.txt"))
        self.assertEqual(self.util("outils_1.txt"), self.util("OUTILS.txt"))
        self.assertEqual(self.util("outils_2.txt"), [])
        self.assertEqual(len(self.util("dates.txt")), 19)
        self.assertEqual(self.util("nombres.txt"), ["deux", "trois"])

    def test_context_entries_fit_their_tables(self):
        entries, vocabulary = {}, {}
        for name in ("preverb.txt", "prenom.txt", "prevernom.txt"):
            for line in self.util(name):
                form = line.split("\t")[0]
                copies = [form, form[:-1] + "'"] if form.endswith("e") else [form]
                for entry in copies:
                    entries.setdefault(t.letter_class(entry), []).append(entry)
                    for word in entry.split(" "):
                        vocabulary.setdefault(t.letter_class(word), set()).add(word)
        self.assertLessEqual(max(len(v) for v in entries.values()), 800)
        self.assertLessEqual(max(len(v) for v in vocabulary.values()), 200)
        # An elided entry written out comes before the one its full form would make, and wins.
        prenom = [line.split("\t")[0] for line in self.util("prenom.txt")]
        self.assertLess(prenom.index("l'"), prenom.index("le"))
        prevernom = [line.split("\t")[0] for line in self.util("prevernom.txt")]
        self.assertLess(prevernom.index("de l'"), prevernom.index("de le"))
        self.assertEqual(self.util("preverb.txt")[0].split("\t")[0], "c'")

    def test_short_frequent_forms_and_abbreviations_are_stored_lower_cased(self):
        for name in ("courts_frequents.txt", "ABREVIATIONS.txt", "elide.txt", "domaines_extensions.txt"):
            for word in self.util(name):
                with self.subTest(name=name, word=word):
                    self.assertEqual(t.minusculiser(word), word)
                    self.assertNotIn(".", word)

    def test_generated_lists(self):
        romains = self.util("romains.txt")
        self.assertEqual(len(romains), 3999)
        for n, numeral in [(1, "I"), (4, "IV"), (14, "XIV"), (1789, "MDCCLXXXIX"), (3999, "MMMCMXCIX")]:
            self.assertEqual(romains[n - 1], numeral)
        english = crlf_lines(self, os.path.join(self.root, "utilitaires", "ETRANGERS", "3_02.txt"))
        self.assertIn("and", english)
        self.assertNotIn("the", english, "a French form of the lexicon is no foreign word")
        self.assertEqual(self.util("CATEGORIES_DE_VERBES_.txt"), ["VERBE\tA\tB\tC", "aimer\tx\t\t"])

    def test_debian_word_lists_join_the_foreign_lists(self):
        def listed(name):
            return crlf_lines(self, os.path.join(self.root, "utilitaires", "ETRANGERS", name))
        self.assertIn("Hund", listed("4_01.txt"))
        self.assertIn("Straße", listed("6_01.txt"))
        self.assertNotIn("Łódź", listed("4_01.txt"))
        self.assertIn("dog", listed("3_02.txt"))
        self.assertNotIn("dog's", listed("5_02.txt"))
        self.assertNotIn("42nd", listed("4_02.txt"))
        self.assertNotIn("chat", listed("4_02.txt"), "a French form of the lexicon is no foreign word")
        self.assertIn("perro", listed("5_06.txt"))
        self.assertIn("cane", listed("4_08.txt"))


if __name__ == "__main__":
    unittest.main(verbosity=1)
