#!/usr/bin/python3
"""Derives the accent table dico/sorven_accents of a resource folder from its simple-form dictionary
dico/sorven: each form with an accent gives the line "stripped TAB form" in the bucket of its stripped
spelling, unless that spelling is itself a dictionary form or several forms strip to it (eleve stands for
élève and élevé: no guess is made). Usage:
  /usr/bin/python3 resources/derive_accents.py KELMO_RES
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp1252_text as t  # noqa: E402

ACCENTED = "àâäéèêëîïôöùûüÿç"
STRIP = str.maketrans("àâäéèêëîïôöùûüÿç", "aaaeeeeiioouuuyc")


def accent_lines(forms):
    """{bucket file name: ["stripped\\tform", ...]} for the forms of the dictionary, in dictionary order."""
    known = set(forms)
    targets = {}
    for form in forms:
        if any(ch in ACCENTED for ch in form):
            targets.setdefault(form.translate(STRIP), []).append(form)
    files = {}
    for stripped, accented in targets.items():
        if stripped in known or len(set(accented)) > 1:
            continue
        length, letter = t.bucket_key(stripped)
        if letter == 0:
            continue
        files.setdefault(t.bucket_file_name(length, letter), []).append(f"{stripped}\t{accented[0]}")
    return files


def dictionary_forms(root):
    forms = []
    for length in range(1, 16):
        for letter in range(1, 21):
            for line in t.read_lines(os.path.join(root, "dico", "sorven", t.bucket_file_name(length, letter))):
                if line:
                    forms.append(line.split(",", 1)[0])
    return forms


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    root = argv[0]
    folder = os.path.join(root, "dico", "sorven_accents")
    files = accent_lines(dictionary_forms(root))
    for length in range(1, 16):
        for letter in range(1, 21):
            name = t.bucket_file_name(length, letter)
            t.write_lines(os.path.join(folder, name), files.get(name, []))
    return 0


if __name__ == "__main__":
    sys.exit(main())
