"""The rules' exemptions: every row names the command it exempts as a script names it, what of that command
a sweep leaves unjudged (files, a prompt, an open-file dialog, a field), why, and the scripts whose runs need
it. A command is named by its window and the last word of its script line: a menu entry by its caption or
name ("Form2 &Segmentation", "Form2 smn_fpc"), a shortcut by its key ("Form1 Ctrl+I"), a button by its
control ("Form1 CFP_valide", "Form2 CFR1_LOP(4)" for an element of an array), the close box as "Form2 close".
A row that a run of one of its scripts does not need fails that script's sweep, so that the tables hold what
the commands need and no more; a row never names a folder."""

import re
from dataclasses import dataclass


@dataclass(frozen=True)
class Row:
    commands: tuple  # the command, in each spelling the scripts use
    what: tuple      # the files, prompts or dialog titles it leaves unjudged
    reason: str
    scripts: tuple   # scripts of tests/e2e whose runs need the row
    same_bytes: bool = False  # files: written again with the same bytes only, never changed or removed
    after_full_disk: bool = False  # files: changed only by the run again that completes a run the disk stopped


# ---------------------------------------------------------------------------------------------
# The padded sweep

# Fields whose blanks at the ends carry meaning: text typed into them is left unpadded. The command is the
# field typed into.
UNPADDED_FIELDS = [
    Row(("Form1 CFP_simple",), (), "a query: a category typed alone with a blank after it is the one-item "
        "sequence, so its blanks are part of what is asked",
        ("concordance/concordance.vds", "demo_road/demo_road.vds",
         "exploration/initials_one_word.vds", "exploration/initials_queries.vds", "exploration/query_run.vds",
         "exploration_views/dictionary_lists.vds", "exploration_views/statistics_tab.vds",
         "factor_map_tab/marks.vds", "press_road/press_road.vds")),
]

# Prompts whose answer keeps its blanks: a string sought in the texts, whose blanks carry meaning.
UNPADDED_PROMPTS = [
    # The statistics window's "Quantifier occurrences expression" and "un autre X" seek their key in the
    # texts as typed: " chat " finds the word alone, "chat" inside "achat" too. The home window's commands
    # that ask the same prompt ("Quantifier occurrences", "Extraire Documents") trim their keys.
    Row(("Form3 Quantifier occurrences expression",), ("Entrez la clé de sélection",),
        "a key sought in the texts, whose blanks tell a word alone",
        ("exploration/initials_one_word.vds", "sequences/sequences.vds")),
    Row(("Form3 smn_rcplt",), ("Entrez la clé de sélection",),
        "a key sought in the texts, whose blanks tell a word alone", ("sequences/sequences.vds",)),
    Row(("Form3 Filtrage du lexique par chaîne",), ("Partie de chaîne à retrouver",),
        "a string sought in the lexicon's items as typed (an item of several words holds blanks)",
        ("exploration/initials_one_word.vds", "statistics/item_tools.vds")),
]

# Open-file dialogs whose file is handed in as it is. Every other file a script chooses that was there
# before the run is padded: each line, or the item column of a line "item TAB ...". The files left as they
# are: what the workbench wrote (lexicons, matrices, projections, a corpus's own texts), read byte for
# byte as written, and texts to import or convert, where blanks are text.
WORKBENCH_LEXICON = "a lexicon the workbench wrote (item TAB count), read byte for byte as written"
WORKBENCH_MATRIX = "a matrix the workbench wrote, read byte for byte as written"
WORKBENCH_RESULT = "a result of the factor analysis the workbench wrote, read byte for byte as written"
TEXT_AS_IT_IS = "a text to import or convert, whose blanks are text"
UNPADDED_DIALOGS = [
    Row(("Form1 Charger une carte", "Form3 PARAP_VAL_2", "Form3 PARAP_VAL_3"), ("AFC à afficher",),
        "a projection the factor analysis wrote, read byte for byte as written",
        ("factor_map_tab/interaction.vds", "factor_map_tab/load.vds",
         "factor_map_tab/marks.vds", "planisphere/planisphere.vds", "two_factor_map/two_factor_map.vds")),
    Row(("Form3 Angulation P3",), ("Projection ?",), WORKBENCH_RESULT, ("distances/distances.vds",)),
    Row(("Form3 Comparer angulations",), ("Fichier d'angulation 2",),
        "angulations the workbench wrote, read byte for byte as written", ("distances/distances.vds",)),
    Row(("Form3 Spécif pour coloration",), ("Fichier d'écarts-réduits ?",), WORKBENCH_MATRIX, ("distances/distances.vds",)),
    Row(("Form3 AFC",), ("matrice à analyser",), WORKBENCH_MATRIX, ("afc/afc.vds",)),
    Row(("Form3 chi_deux",), ("matrice ?",), WORKBENCH_MATRIX, ("analyses/analyses.vds",)),
    Row(("Form3 extraction d'un tableau",), ("matrice brute à analyser",), WORKBENCH_MATRIX,
        ("statistics/item_tools.vds",)),
    Row(("Form3 Additionner 2 matrices",), ("Matrice n° 1 ?", "Matrice n° 2 ?"), WORKBENCH_MATRIX,
        ("statistics/item_tools.vds",)),
    Row(("Form3 Spécificités",), ("LEXIQUE DE REFERENCE", "LEXIQUE SPECIFIQUE"), WORKBENCH_LEXICON,
        ("analyses/analyses.vds",)),
    Row(("Form3 Spécificités",), ("FICHIER MEMO N/V",), "the counts N and V of a lexicon the workbench wrote",
        ("analyses/analyses.vds",)),
    Row(("Form3 Séquences de mots",), ("LEXIQUE SIMPLE",), WORKBENCH_LEXICON, ("sequences/sequences.vds",)),
    Row(("Form3 Retrouver des effectifs sur liste",), ("LEXIQUE",), WORKBENCH_LEXICON, ("statistics/item_tools.vds",)),
    Row(("Form3 Tri noms propres",), ("Lexique ?",), WORKBENCH_LEXICON, ("statistics/item_tools.vds",)),
    Row(("Form3 Distance Jaccard",), ("lexique 1", "lexique 2"), WORKBENCH_LEXICON, ("distances/distances.vds",)),
    Row(("Form3 Enter", "Form3 Filtrage du lexique par chaîne", "Form3 PARLISTE_VAL"), ("lexique à traiter",),
        WORKBENCH_LEXICON, ("statistics/item_tools.vds",)),
    Row(("Form2 Repérage inconnus",), ("Localiser le lexique",), WORKBENCH_LEXICON, ("unknowns/detection.vds",)),
    Row(("Form2 smn_fpc",), ("Localiser le fichier de contrôle",), "the corpus's lexicon the workbench wrote (form "
        "TAB count), read byte for byte as written", ("upkeep/filtering.vds",)),
    Row(("Form2 Catalogue dossiers",), ("Localiser le répertoire",),
        "the list only names the folder whose sub-folders are listed; the script's other catalogues count its "
        "bytes, which a pad would change", ("file_tools/file_tools.vds",)),
    Row(("Form3 Command1",), ("Texte ?",), "a tagged text the workbench wrote, read byte for byte as written",
        ("planisphere/planisphere.vds",)),
    Row(("Form2 Type : fichier unique à séparateurs",), ("Appeler le fichier texte total",), TEXT_AS_IT_IS,
        ("bad_input/bad_input.vds", "import/separators.vds")),
    Row(("Form2 Conversion UTF8>ANSI",), ("Appeler le fichier d'agences",), TEXT_AS_IT_IS, ("file_tools/file_tools.vds",)),
    Row(("Form2 Gros fichiers sans lignes", "Form2 transillération russe"), ("",), TEXT_AS_IT_IS,
        ("file_tools/file_tools.vds",)),
]

PADS = [" ", "\u00a0", "\u202f"]

# Files that record the modification times of other files, as the file system gives them to each run:
# two runs are compared without those times (regular expression over the path; the times' pattern and
# what stands for them), each with its reason.
RECORDED_TIMES = [
    (re.compile(r"(^|/)[^/]+_VRDN_INDEX/index_mark\.txt$", re.I), re.compile(rb"\t-?[0-9]+\r\n"), b"\r\n",
     "an index's mark records the time of each corpus file it was made from, to spare reading it again"),
]


def without_recorded_times(rel, data):
    """`data`, the bytes of the file `rel`, without the times it records of other files (as it is when it
    records none)."""
    for path, times, stand_in, _ in RECORDED_TIMES:
        if data is not None and path.search(rel):
            return times.sub(stand_in, data)
    return data


# ---------------------------------------------------------------------------------------------
# The twice sweep (and the full-disk sweep's run again with room)

# Names in these rows: a path below any folder ("SORVEN_TT/<texte>.txt" matches "d/C/SORVEN_TT/t1.txt"),
# "/" separated, any case; "*" stands for part of a folder's name, "<texte>" for a text that a list file of
# the folder holding the row's first folder names (the corpus folder of a tagged text), "<seau>" for a
# bucket file's name ("12c").
PER_TEXT_FILES = tuple(f"SORVEN_TT/{folder}/<texte>.txt" for folder in
                       ("LEXINDEX", "METADONNEES", "NB_PARTITIONS", "REPERE_LIGNES", "TEXTE_ETIQ", "TEXTE_MIN",
                        "TEXTE_NU"))
TAGGED_TEXTS = ("SORVEN_TT/<texte>.txt",)
REVIEW_REPORTS = ("SORVEN_TT/#BILAN.txt", "SORVEN_TT/#F_ETAT.txt")
COMPOUND_REVIEW_REPORTS = ("SORVEN_TT/CONTROLE_COMPOSES/#BILAN.txt", "SORVEN_TT/CONTROLE_COMPOSES/#ETAT.txt")
MAP_MARKS = ("*_VRDN_INDEX/SAUVEGARDES/marque_afc_datata.txt",)

SECOND_RUN_CHANGES = [
    # The road rewrites the tagged texts in place, after their backup, with their per-text files.
    Row(("Form2 &Segmentation",), TAGGED_TEXTS + PER_TEXT_FILES,
        "the tagged texts segmented again from the same raw texts, after their backup, with their per-text files",
        ("bad_input/bad_input.vds", "extractions/sentences.vds", "segmentation/segmentation.vds"),
        same_bytes=True),
    Row(("Form2 Réindexer",), PER_TEXT_FILES, "the per-text files made again from the same tagged texts",
        ("demo_road/demo_road_index.vds", "exploration/indexer_casse.vds", "exploration/indexer_sans_casse.vds",
         "exploration/indexer_sections_disagree.vds", "extractions/paragraphs.vds",
         "press_road/press_road_index.vds", "segmentation/reindexer.vds"), same_bytes=True),
    Row(("Form2 Réindexer",), tuple(f"SORVEN_TT/{folder}/<texte>.txt" for folder in
                                    ("LEXINDEX", "TEXTE_ETIQ", "TEXTE_MIN", "TEXTE_NU")),
        "the per-text files of the corrected texts made again from them, after the correction of the run before",
        ("exploration/corpus_changed.vds", "exploration/stale_index.vds"), same_bytes=True),
    Row(("Form2 Passe automatique",), TAGGED_TEXTS + REVIEW_REPORTS + ("SORVEN_TT/#INDEX_LEMMES.txt",
                                                                        "SORVEN_TT/#INDEX_ms.txt"),
        "the tagged texts tagged again in place after their backup, with the reports of what they hold that "
        "the review reads and keeps up",
        ("demo_road/demo_road_index.vds", "press_road/press_road_index.vds"), same_bytes=True),
    Row(("Form2 Composés",), TAGGED_TEXTS, "the tagged texts' compounds marked again in place, after their backup",
        ("compounds/compound_marking.vds",), same_bytes=True),
    # Sessions: where a session stands, and the tagged texts it writes its decisions into.
    Row(("Form2 B_CONC", "Form2 close"), TAGGED_TEXTS + REVIEW_REPORTS,
        "the review's decisions written into the tagged texts, and where it stands",
        ("review/priority_close.vds", "review/session.vds")),
    Row(("Form2 B_CX", "Form2 close"), TAGGED_TEXTS + COMPOUND_REVIEW_REPORTS,
        "the compound review's decisions written into the tagged texts, and where it stands",
        ("compound_review/close.vds", "compound_review/first_review.vds")),
    Row(("Form2 B_CX", "Form2 B_CONC"), ("RECHNP/CANDIDATS_perso.txt", "RECHNP/ETAT.txt"),
        "the proper-noun session's candidates and where it stands, which a resumed session extends",
        ("proper_nouns/interrupt.vds", "proper_nouns/resume.vds", "proper_nouns/ten.vds")),
    Row(("Form2 B_CX", "Form2 B_CONC"), ("RECHNP/CANDIDATS.txt", "RECHNP/CANDIDATS_quasi.txt"),
        "the proper-noun session's candidates, which a resumed session extends",
        ("proper_nouns/interrupt.vds", "proper_nouns/ten.vds")),
    Row(("Form2 CFR1_LOP(4)",), ("MANQUANTS/CANDIDATS_COMP.txt", "MANQUANTS/CANDIDATS_NOMP.txt",
                                 "MANQUANTS/CORRECTIONS.txt", "MANQUANTS/CORRECTIONS_COMPLEXES.txt",
                                 "MANQUANTS/DECISIONS_FC.txt", "MANQUANTS/DICO_GEN.txt", "MANQUANTS/DICO_PARTIC.txt",
                                 "MANQUANTS/ETAT_FC.txt", "MANQUANTS/ETRANGERS.txt", "MANQUANTS/INCORRECTIONS.txt",
                                 "MANQUANTS_TRX.txt"),
        "the unknown-forms session's decisions, where it stands and its journal, which a resumed session extends",
        ("unknowns/session_first_sitting.vds",)),
    Row(("Form2 CFR1_LOP(5)",), ("MANQUANTS/CANDIDATS_COMP.txt", "MANQUANTS/CANDIDATS_NOMP.txt",
                                 "MANQUANTS/DECISIONS_NP.txt", "MANQUANTS/DICO_GEN.txt", "MANQUANTS/ETAT_NP.txt",
                                 "MANQUANTS_TRX.txt"),
        "the unknown-forms session's decisions, where it stands and its journal, which a resumed session extends",
        ("unknowns/session_other_list.vds",)),
    # The map marks: what the last query marked on the factor map, its current state.
    Row(("Form1 CFP_valide", "Form1 Enter"), MAP_MARKS,
        "the marks the last query leaves on the factor map, replaced by each query",
        ("concordance/concordance.vds", "demo_road/demo_road.vds", "exploration/corpus_changed.vds",
         "exploration/indexer_keeps_saves.vds",
         "exploration/initials_one_word.vds", "exploration/initials_queries.vds", "exploration/query_corrected.vds",
         "exploration/query_run.vds", "exploration/stale_index.vds", "exploration_views/dictionary_lists.vds",
         "exploration/query_lemma_capitals.vds",
         "exploration_views/statistics_tab.vds", "factor_map_tab/load.vds", "factor_map_tab/marks.vds",
         "press_road/press_road.vds")),
    # A log that appends.
    Row(("Form2 ONGLISTE_LB",), ("SAUVEGARDES/INFO_SAUVEGARDES.txt",), "the record of backups, a log that appends",
        ("backup/sauvegarde.vds",)),
    # The dictionaries and resource tables the dictionary commands rewrite as one set, after their backup.
    Row(("Form2 Intégration",), ("kelmo_res/dico/sorven/<seau>.txt",),
        "the dictionary's buckets the integration rewrites as one set, after their backup",
        ("inflector/inflector.vds",)),
    Row(("Form2 smn_fusdic",), ("kelmo_res/dico/sorven/<seau>.txt",),
        "the dictionary's buckets the merge rewrites as one set, after their backup",
        ("upkeep/upkeep_simple_forms.vds",), same_bytes=True),
    # A run the disk stopped before the set moved leaves the buckets as they were; the run again with room
    # moves them. A second run over a completed move changes nothing.
    Row(("Form2 smn_pcan",), ("kelmo_res/dico/comp/amb/<seau>.txt",),
        "the compound dictionary's buckets moved as one set by the run again after a full disk",
        ("upkeep/upkeep_compounds.vds",), after_full_disk=True),
    # A session stopped part way (a full disk, a kill) leaves where it stood; the run again goes on from there.
    Row(("Form2 Identification",), ("kelmo_res/dico/comp/AJOUTS.txt", "kelmo_res/dico/comp/AJOUTS_ETAT.txt",
                                    "kelmo_res/dico/comp/ANTIDICO.txt"),
        "the compound identification session's state, which the run again after a stopped run takes up",
        ("compounds/compound_identification.vds",), after_full_disk=True),
    Row(("Form2 smn_fpc",), ("kelmo_res/dico/FILTRAGE/<seau>.txt",),
        "the filtering tables the command builds again whole from the dictionaries",
        ("upkeep/filtering.vds",), same_bytes=True),
]

# Paths of the work folder that are the harness's own, never judged.
HARNESS = re.compile(r"^[^/]+\.vds$")

SPREAD = 12  # the most full-disk points a script is run to


# ---------------------------------------------------------------------------------------------
# Matching

PLACEHOLDERS = {"<texte>": "(?P<texte>[^/]+)", "<seau>": "(?:1[0-5]|[1-9])[a-t]"}


def check_name(name):
    """A row's name names files, never a folder: it ends with a file's name in which "*" has no part."""
    last = name.rpartition("/")[2]
    if not last or "*" in last or name.endswith("/"):
        raise SystemExit(f"sweep_rules: the row name {name!r} names a folder or any file of one")


for _row in SECOND_RUN_CHANGES:
    for _name in _row.what:
        check_name(_name)


def name_pattern(name):
    parts = []
    for piece in re.split(r"(<texte>|<seau>|\*)", name):
        if piece in PLACEHOLDERS:
            parts.append(PLACEHOLDERS[piece])
        elif piece == "*":
            parts.append("[^/]*")
        else:
            parts.append(re.escape(piece))
    # The name lies below any folder: its first part begins a component of the path.
    return re.compile(r"^(?P<folder>(?:.*/)?)" + "".join(parts) + "$", re.I)


_PATTERNS = {}


def matches(name, rel, texts_of):
    """Whether `rel` (a path below the work folder) is a file the row's `name` names. `texts_of(folder)` gives
    the lower-cased names the list files of that folder hold."""
    pattern = _PATTERNS.setdefault(name, name_pattern(name))
    m = pattern.match(rel)
    if not m:
        return False
    if "texte" in pattern.groupindex:
        return m.group("texte").lower() in texts_of(m.group("folder").rstrip("/"))
    return True


class Uses:
    """Which (row, item) pairs a run needed, to name the rows of a script that its run did not need."""

    def __init__(self, table, script):
        self.table, self.script, self.used = table, script, set()

    def use(self, row, item):
        self.used.add((id(row), item))

    def unneeded(self):
        for row in self.table:
            if self.script not in row.scripts or row.after_full_disk:
                continue
            for item in row.what or ("",):
                if (id(row), item) not in self.used:
                    yield row, item
