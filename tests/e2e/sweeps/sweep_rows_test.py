#!/usr/bin/env python3
"""The sweeps' own rules, without running a script: the exemption rows (each names real scripts, and files
rather than folders), the names they match, the pads a handed-in file takes, and the command a script line
belongs to.

    sweep_rows_test.py"""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from judge_files import list_names  # noqa: E402
from mode_padded import padded_text, reads_as_utf8  # noqa: E402
from sweep_rules import (SECOND_RUN_CHANGES, UNPADDED_DIALOGS, UNPADDED_FIELDS, UNPADDED_PROMPTS,  # noqa: E402
                         check_name, matches)
from sweep_run import Commands  # noqa: E402

E2E = os.path.dirname(HERE)


class Rows(unittest.TestCase):
    def test_every_row_names_its_commands_a_reason_and_scripts_that_exist(self):
        # A row naming a script that does not exist would never be checked by a run, needed or not.
        for table in (SECOND_RUN_CHANGES, UNPADDED_DIALOGS, UNPADDED_FIELDS, UNPADDED_PROMPTS):
            for row in table:
                with self.subTest(row=row.commands):
                    self.assertTrue(row.commands and row.reason and row.scripts)
                    for script in row.scripts:
                        self.assertTrue(os.path.isfile(os.path.join(E2E, script)), script)

    def test_a_name_of_a_folder_or_of_any_file_of_one_is_refused(self):
        for name in ("SORVEN_TT/", "SORVEN_TT/*.txt", "kelmo_res/dico/*", "MANQUANTS/DICO_GEN*.txt"):
            with self.subTest(name=name), self.assertRaises(SystemExit):
                check_name(name)
        for name in ("SORVEN_TT/<texte>.txt", "*_VRDN_INDEX/SAUVEGARDES/marque_afc_datata.txt", "dico/sorven/<seau>.txt"):
            check_name(name)

    def test_names_match_below_any_folder_the_texts_a_list_names_and_bucket_files(self):
        files = {"d/C/REPERTOIRE.txt": b"texte1\r\n Texte2\xa0\r\n", "d/C/SORVEN_TT/texte1.txt": b""}
        texts_of = list_names(files)
        rows = [
            ("SORVEN_TT/<texte>.txt", "d/C/SORVEN_TT/texte1.txt", True),
            ("SORVEN_TT/<texte>.txt", "d/C/SORVEN_TT/TEXTE2.txt", True),  # a list's pads and case aside
            ("SORVEN_TT/<texte>.txt", "d/C/SORVEN_TT/#BILAN.txt", False),  # a report is no text of the list
            ("SORVEN_TT/<texte>.txt", "d/C/SORVEN_TT/AVANT_COMP/texte1.txt", False),
            ("SORVEN_TT/<texte>.txt", "d/X/SORVEN_TT/texte1.txt", False),  # another corpus's folder
            ("kelmo_res/dico/sorven/<seau>.txt", "c/KELMORAN/kelmo_res/dico/sorven/15t.txt", True),
            ("kelmo_res/dico/sorven/<seau>.txt", "c/KELMORAN/kelmo_res/dico/sorven/16a.txt", False),
            ("kelmo_res/dico/sorven/<seau>.txt", "c/KELMORAN/kelmo_res/dico/sorven_20240102/4a.txt", False),
            ("*_VRDN_INDEX/SAUVEGARDES/marque_afc_datata.txt",
             "d/C/REPERTOIRE_VRDN_INDEX/SAUVEGARDES/marque_afc_datata.txt", True),
            ("*_VRDN_INDEX/SAUVEGARDES/marque_afc_datata.txt",
             "d/C/REPERTOIRE_VRDN_INDEX/SAUVEGARDES/CONCORDANCES/marque_afc_datata.txt", False),
        ]
        for name, rel, expected in rows:
            with self.subTest(name=name, rel=rel):
                self.assertEqual(matches(name, rel, texts_of), expected)


class Pads(unittest.TestCase):
    def test_each_line_or_item_column_takes_pads_in_the_files_own_set(self):
        rows = [
            ("Windows-1252", b"a\r\nb\tc\r\n\r\nd", b" a\xa0\r\n\xa0b \tc\r\n\r\n d\xa0"),
            ("UTF-8", "é\r\nx\t1".encode("utf-8"), " é\u00a0\r\n\u00a0x \t1".encode("utf-8")),
            # Mostly UTF-8 with a stray Windows-1252 byte: still read as UTF-8, so the pads are UTF-8 too.
            ("UTF-8 with a stray byte", "éé\r\n".encode("utf-8") + b"\xe9", " éé\u00a0\r\n".encode("utf-8") + b"\xc2\xa0\xe9 "),
            # UTF-16, with or without its mark: padded in UTF-16, so that it is still refused as UTF-16.
            ("UTF-16 with its mark", b"\xff\xfe" + "là\t1\r\n".encode("utf-16-le"),
             b"\xff\xfe" + " là\u00a0\t1\r\n".encode("utf-16-le")),
            ("UTF-16 big-endian, no mark", "ab\r\nc".encode("utf-16-be"), " ab\u00a0\r\n\u00a0c ".encode("utf-16-be")),
        ]
        for name, data, expected in rows:
            with self.subTest(name=name):
                padded, count = padded_text(data, 0)
                self.assertEqual(padded, expected)
                self.assertEqual(reads_as_utf8(padded), reads_as_utf8(data))


class CommandLines(unittest.TestCase):
    def test_an_answer_or_file_belongs_to_the_next_command_and_a_write_to_the_last(self):
        commands = Commands(["start", "file d:/L.txt", "answer O", 'type Form1 CFP_simple chat',
                             'menu Form2 "&Etablissement" "&Segmentation"', "print Form2 X", "click Form2 CFR1_LOP 4",
                             "key Form1 Ctrl+I", "close Form2"])
        self.assertEqual(commands.key_after(2), "Form2 &Segmentation")
        self.assertEqual(commands.key_after(3), "Form2 &Segmentation")
        self.assertEqual(commands.key_at(6), "Form2 &Segmentation")
        self.assertEqual(commands.key_at(7), "Form2 CFR1_LOP(4)")
        self.assertEqual(commands.key_at(8), "Form1 Ctrl+I")
        self.assertEqual(commands.key_at(9), "Form2 close")
        self.assertEqual(commands.key_at(4), "Form1 CFP_simple")


if __name__ == "__main__":
    unittest.main()
