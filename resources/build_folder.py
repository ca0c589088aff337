#!/usr/bin/python3
"""Lays out a resource folder kelmo_res: every folder and bucket file the workbench expects to find, the word
lists of resources/lists converted to Windows-1252 with CR LF, and the lists made from the converters' output.

The dictionary buckets stay empty here: the workbench's own integration commands fill them from the
contribution files. Usage:
  /usr/bin/python3 resources/build_folder.py --lists resources/lists --staging STAGING --out FOLDER
"""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp1252_text as t  # noqa: E402
import convert_lexicon  # noqa: E402
import word_lists  # noqa: E402

# Folders of 300 bucket files 1a.txt .. 15t.txt.
BUCKET_FOLDERS = ["dico/sorven", "dico/sorven_accents", "dico/FILTRAGE", "rescor/rescor", "incor/incor"]
# Folders of 140 compound bucket files 2a.txt .. 8t.txt.
COMPOUND_FOLDERS = ["dico/comp/namb", "dico/comp/amb"]
FOREIGN_FOLDER = "utilitaires/ETRANGERS"
FOREIGN_LANGUAGES = 11
UTILITIES = "utilitaires"
# Lists copied as they are into utilitaires/.
PLAIN_LISTS = ["elide.txt", "postclit.txt", "PREFIXES.txt", "ABREVIATIONS.txt", "domaines_extensions.txt",
               "courts_frequents.txt", "preverb.txt", "prenom.txt", "prevernom.txt", "POSTCLIT_DESAMB.txt",
               "substi_car.txt", "noms_de_mois.txt", "postclit2.txt", "postclit1.txt", "graphies-17.txt",
               "DIACRITIQUES.txt", "DIACRITIQUES_LIGHT.txt", "MATRICE_CAR.txt",
               "CORR_CYRILLIQUE_192-255.txt"]
INFLECTION_TABLES = ["flexion_adj.txt", "flexion_subst.txt", "flexions_personnelles.txt",
                     "flexions_perso_variables.txt", "flexions_code.txt", "trad_adj.txt", "trad_vrb.txt"]

def bucket_names():
    return [t.bucket_file_name(length, letter) for length in range(1, 16) for letter in range(1, 21)]


def compound_bucket_names():
    return [f"{count}{chr(96 + letter)}.txt" for count in range(2, 9) for letter in range(1, 21)]


def foreign_file_names():
    return [f"{length}_{language:02d}.txt" for length in range(1, 16) for language in range(1, FOREIGN_LANGUAGES + 1)]


def touch_all(folder, names):
    os.makedirs(folder, exist_ok=True)
    for name in names:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            open(path, "wb").close()


def make_skeleton(root):
    for folder in BUCKET_FOLDERS:
        touch_all(os.path.join(root, folder), bucket_names())
    for folder in COMPOUND_FOLDERS:
        touch_all(os.path.join(root, folder), compound_bucket_names())
    touch_all(os.path.join(root, FOREIGN_FOLDER), foreign_file_names())
    touch_all(os.path.join(root, UTILITIES), ["COMPOSANTS.txt"])
    touch_all(os.path.join(root, UTILITIES, "codes_flexionnels"), [])


def read_source_list(path):
    """A UTF-8 list of resources/lists: its lines, without line ends; a trailing empty line is dropped."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if not t.encodable(line):
            raise ValueError(f"{path}:{number}: character outside Windows-1252")
    return lines


def foreign_lists(lines, french_forms):
    """Distributes "NN_word" lines into the files L_NN.txt; words that are also French forms are left out,
    since a foreign-word mark must not hide a French word."""
    files = {name: [] for name in foreign_file_names()}
    for line in lines:
        language, _, word = line.partition("_")
        if not word or t.minusculiser(word) in french_forms:
            continue
        files[f"{t.length_class(word)}_{language}.txt"].append(word)
    return files


def rescor_buckets(lines):
    """The correction table from "wrong TAB correction" lines: each line in the bucket of its wrong form,
    lower-cased as the workbench looks tokens up, in list order; a wrong form without bucket is refused."""
    files = {}
    for number, line in enumerate(lines, 1):
        wrong, tab, correction = line.partition("\t")
        wrong = t.minusculiser(wrong)
        length, letter = t.bucket_key(wrong)
        if not tab or not correction or letter == 0:
            raise ValueError(f"rescor.txt:{number}: line unusable: {line!r}")
        files.setdefault(t.bucket_file_name(length, letter), []).append(f"{wrong}\t{correction}")
    return files


# Debian's word lists (packages wngerman, wamerican, wspanish, witalian) and the language numbers their
# words take beside the hand-written list.
DEBIAN_WORD_LISTS = (("01", "ngerman"), ("02", "american-english"), ("06", "spanish"), ("08", "italian"))


def debian_foreign_lines(dict_folder):
    """The words of Debian's word lists as "NN_word" lines; entries that are not words (possessives "'s",
    digits, hyphens, abbreviation points) are dropped, as are words outside Windows-1252."""
    lines = []
    for language, name in DEBIAN_WORD_LISTS:
        with open(os.path.join(dict_folder, name), encoding="utf-8") as f:
            for word in f.read().split("\n"):
                word = word.strip()
                if word and word.isalpha() and t.encodable(word):
                    lines.append(f"{language}_{word}")
    return lines


def statistics_word_lists(lists, staging):
    """The function words, dates and numbers of the statistics window (word_lists.py), name -> lines."""
    source = lambda name: read_source_list(os.path.join(lists, name))  # noqa: E731
    return word_lists.word_lists(t.read_lines(os.path.join(staging, convert_lexicon.CONTRIBUTION_FILE)),
                                 source("FILTRAGE_ELTEC_FRA.txt"), source("postclit.txt"),
                                 source("noms_de_mois.txt"), source("noms_de_jours.txt"),
                                 t.read_lines(os.path.join(staging, convert_lexicon.NUMBER_WORDS_FILE)))


def install_lists(lists, staging, root, dict_folder="/usr/share/dict"):
    util = os.path.join(root, UTILITIES)
    for name in PLAIN_LISTS:
        t.write_lines(os.path.join(util, name), read_source_list(os.path.join(lists, name)))
    t.write_lines(os.path.join(util, "romains.txt"), convert_lexicon.roman_numerals())
    for name, words in statistics_word_lists(lists, staging).items():
        t.write_lines(os.path.join(util, name), words)

    contributions = os.path.join(staging, convert_lexicon.CONTRIBUTION_FILE)
    french_forms = {line.split(",", 1)[0] for line in t.read_lines(contributions)}
    foreign = foreign_lists(read_source_list(os.path.join(lists, "ETRANGERS.txt")) + debian_foreign_lines(dict_folder),
                            french_forms)
    for name, words in foreign.items():
        t.write_lines(os.path.join(root, FOREIGN_FOLDER, name), words)

    shutil.copyfile(os.path.join(staging, convert_lexicon.VERB_CLASS_FILE),
                    os.path.join(util, convert_lexicon.VERB_CLASS_FILE))
    shutil.copyfile(os.path.join(staging, convert_lexicon.DIAERESIS_FILE),
                    os.path.join(root, "dico", "sorven", convert_lexicon.DIAERESIS_FILE))

    for name, lines in rescor_buckets(read_source_list(os.path.join(lists, "rescor.txt"))).items():
        t.write_lines(os.path.join(root, "rescor", "rescor", name), lines)

    tables = os.path.join(lists, "codes_flexionnels")
    for name in INFLECTION_TABLES:
        t.write_lines(os.path.join(util, "codes_flexionnels", name), read_source_list(os.path.join(tables, name)))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lists", required=True)
    parser.add_argument("--staging", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--dict", default="/usr/share/dict", help="folder of Debian's word lists")
    args = parser.parse_args(argv)
    make_skeleton(args.out)
    install_lists(args.lists, args.staging, args.out, args.dict)
    return 0


if __name__ == "__main__":
    sys.exit(main())
