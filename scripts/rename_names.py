#!/usr/bin/env python3
"""Renames the names that break the naming rule of docs/DEVELOPING.md ("Names"): functions and types we added
with coined French names, and our own private members with French names (the system's members carry no "_";
ours are English). Each name is replaced as a whole word in the C++ sources, the fuzz targets, the tests,
the benchmarks and the docs. Enumerators, whose French names are words of the messages too ("lemmes"), are
renamed only where they are enumerators: written after their enumeration's name and "::", and inside its
definition. Re-runnable: a second run, or a run after other branches are merged, renames
what is left and changes nothing else; it prints each file it changed. Usage: rename_names.py [ROOT]"""
import pathlib
import re
import sys

RENAMES = {
    # Functions: English for what they do (the system's own procedures, upper-case, keep their names).
    "preparer_afc": "prepare_afc",
    "compute_chi_deux": "compute_chi_square",
    "integrer_ressource": "integrate_resource",
    "additionner_matrices": "add_matrices",
    "comparer_matrices": "compare_matrices",
    "ajouter_item": "add_list_item",
    "appliquer_dictionnaire_et_contexte": "apply_dictionary_and_context",
    "correction_automatique": "correct_texts_automatically",
    "fichier_calendrier_par_defaut": "default_calendar_file",
    "longueur_partitions": "measure_partition_lengths",
    "grand_lexique_folder": "large_lexicon_folder",
    "grand_lexique_files": "large_lexicon_files",
    "corriger_caractere": "repair_apostrophes_in_texts",
    "terminaison": "ending",
    "comparer_angulations": "compare_angulations",
    "compute_binomiale": "compute_binomial",
    "recensement_fautes": "suggest_corrections",
    "graphies_17": "old_spellings",
    "variantes_accents": "write_accent_variants",
    # Accessors, with the members they show.
    "fenetres": "window_counts",
    "fenetres_": "window_counts_",
    "fins_textes": "text_ends",
    "binomiale": "last_binomial",
    "binomiale_": "last_binomial_",
    # Members: ours, English with "_"; a member shown by an accessor keeps the accessor's name and "_".
    "suffixe_": "suffixe_session_",
    "cas_": "case_in_hand_",
    "ecart_": "steps_back_",
    "outils_3_": "stop_words_3_",
    "outils_2_": "stop_words_2_",
    "etat_": "state_path_",
    "antidico_": "antidico_path_",
    "frequents_": "frequent_words_",
    "releves_": "releve_commands_",
    "fins_": "text_ends_",
    "lonparts_": "part_lengths_",
    "sans_casse_": "case_blind_",
    "dossier_pages_": "pages_folder_",
    "dossier_afc_": "afc_folder_",
    "ajouts_": "additions_path_",
    # Types: English, or the system's own name in UpperCamel among English words (ReleveLexiqueInput).
    "ChiDeuxFiles": "ChiSquareFiles",
    "ChiDeuxResult": "ChiSquareResult",
    "ComparaisonResult": "MatrixComparisonResult",
    "GrandLexiqueInput": "LargeLexiconInput",
    "GrandLexiqueFile": "LargeLexiconFile",
    "PositionFiltre": "FilterPosition",
}

# Enumerators, by their enumeration's name (as RENAMES leaves it).
ENUMERATOR_RENAMES = {
    "NiveauReleve": {"formes_min": "lower_forms", "formes_typ": "written_forms", "lemmes": "lemmas",
                     "noms_propres": "proper_nouns"},
    "ModeSelection": {"personnalisee": "user_list", "sans_filtrage": "no_list"},
    "FilterPosition": {"indifferente": "anywhere", "debut": "start", "fin": "end"},
}

FOLDERS = ("src", "app", "gui", "facmap", "tests", "fuzz", "bench", "docs")
SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".md"}

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
pattern = re.compile(r"\b(" + "|".join(map(re.escape, RENAMES)) + r")\b")


def rename_enumerators(text):
    """`text` with the enumerators of ENUMERATOR_RENAMES renamed after "Enumeration::" and in the
    enumeration's definition."""
    for enumeration, names in ENUMERATOR_RENAMES.items():
        words = "|".join(map(re.escape, names))
        text = re.sub(rf"\b{enumeration}\s*::\s*({words})\b", lambda m: f"{enumeration}::{names[m.group(1)]}", text)

        def definition(m):
            return m.group(1) + re.sub(rf"\b({words})\b", lambda w: names[w.group(1)], m.group(2))
        text = re.sub(rf"(\benum\s+(?:class|struct)?\s*{enumeration}\b[^{{;]*\{{)([^}}]*)", definition, text)
    return text


# The fixtures are data: the house rules' bad fixture keeps its French names on purpose.
fixtures = root / "tests" / "fixtures"
files = [p for folder in FOLDERS for p in sorted((root / folder).rglob("*"))
         if p.suffix in SUFFIXES and p.is_file() and not p.is_symlink() and fixtures not in p.parents]
files.append(root / "README.md")
changed = 0
for path in files:
    if not path.is_file() or path.is_symlink():
        continue
    # Sources are ASCII with UTF-8 literals; bytes that are not UTF-8 go back as they came.
    text = path.read_text(encoding="utf-8", errors="surrogateescape")
    renamed = rename_enumerators(pattern.sub(lambda m: RENAMES[m.group(1)], text))
    if renamed != text:
        path.write_text(renamed, encoding="utf-8", errors="surrogateescape")
        print(path.relative_to(root))
        changed += 1
print(f"{changed} file(s) renamed")
