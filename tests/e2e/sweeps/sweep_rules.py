"""The rules' exemptions: every row a sweep leaves unjudged, with its reason."""

import re


# Fields whose blanks at the ends carry meaning, left unpadded: (window, control) of a `type` line.
UNPADDED_FIELDS = {
    # The query of the home window's query panel: a category typed alone with a blank after it is the
    # one-item sequence, so its blanks are part of what is asked.
    ("Form1", "CFP_simple"): "a query: a trailing blank makes a one-item sequence",
}
# Prompts whose answer keeps its blanks: a string sought in the texts, whose blanks carry meaning.
UNPADDED_PROMPTS = [
    (re.compile(r"cha[iî]ne", re.I), "a string sought in the texts keeps its blanks"),
    # The statistics window's "Quantifier occurrences expression" and "un autre X" seek their key in the
    # texts as typed: " chat " finds the word alone, "chat" inside "achat" too.
    (re.compile(r"^Entrez la clé de sélection$"), "a key sought in the texts, whose blanks tell a word alone"),
]

# Open-file dialogs that hand in a list the user writes, whose lines are padded: items, lists of
# forms or names, keys, corrections. Every other file chosen is left as it is: the corpus's own
# REPERTOIRE.txt, lexicons, matrices, projections and texts the workbench wrote, texts to import or
# convert (where blanks are text). A file holding a TAB is a table the workbench wrote
# ("key TAB value") and is left as it is too; so is a file the run itself wrote before choosing it.
LIST_DIALOGS = {
    "items en lignes", "items en colonnes", "Localiser la liste", "liste ?", "Liste ?", "LISTE",
    "Charger la liste", "Localiser la liste des inconnus/fautifs", "Localiser le fichier de contrôle",
    "Localiser le fichier des corrections récentes", "Localiser le fichier des in-corrections récentes",
    "Fichier de séquences nouvelles",
}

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

# Files a second run over the same folders may change, each with its reason (regular expressions
# over the path below the work folder, "/" separated, any case).
MAY_CHANGE = [
    # Texts the road rewrites by design: "&Segmentation", "Réindexer", the tagging passes and the
    # corrections rewrite the tagged texts in place, after their backup, with their per-text files.
    (r"(^|/)SORVEN_TT/[^/]+\.txt$", "tagged texts the road rewrites in place, after a backup"),
    (r"(^|/)SORVEN_TT/(LEXINDEX|METADONNEES|NB_PARTITIONS|REPERE_LIGNES|TEXTE_ETIQ|TEXTE_MIN|TEXTE_NU)/",
     "the per-text files of the tagged texts, rewritten with them"),
    # An index replaced after its question.
    (r"(^|/)REPERTOIRE_VRDN_INDEX/", "an index \"Indexer\" replaces after its question"),
    (r"(^|/)\.REPERTOIRE_VRDN_INDEX\.", "what \"Indexer\" sets aside while it replaces an index"),
    # The dictionaries and resource tables that the upkeep commands rewrite as one set, after a
    # time-stamped backup.
    (r"^c/KELMORAN/kelmo_res/dico/", "a dictionary the upkeep commands rewrite, backed up first"),
    (r"(^|/)kelmo_res/rescor/", "the correction resources their integration rewrites, backed up first"),
    # A session's state: where a review or identification session stands, and its counts.
    (r"(^|/)(CONTROLE_COMPOSES/)?#(ETAT|BILAN|F_ETAT)\.txt$", "a review session's state"),
    (r"(^|/)RECHNP/", "the proper-noun session's state"),
    (r"(^|/)dico/comp/(AJOUTS|AJOUTS_ETAT|ANTIDICO)\.txt$", "the compound identification session's state"),
    (r"(^|/)MANQUANTS/(ETAT_|DECISIONS_|CANDIDATS_|INCORRECTIONS|CORRECTIONS|DICO_GEN|DICO_PARTIC|ETRANGERS)[^/]*\.txt$",
     "the unknown-forms identification session's state and decisions, which a resumed session extends"),
    (r"(^|/)MANQUANTS_TRX\.txt$", "the unknown-forms session's journal, which a resumed session extends"),
    (r"^c/KELMORAN/kelmo_res/(filtres|n-grams)", "resource tables their upkeep command rebuilds whole"),
    # Logs that append.
    (r"(^|/)SAUVEGARDES/INFO_SAUVEGARDES\.txt$", "the record of backups, a log that appends"),
]

# Paths of the work folder that are the harness's own, never judged.
HARNESS = re.compile(r"^[^/]+\.vds$")

SPREAD = 12  # the most full-disk points a script is run to


def may_change(rel):
    for pattern, _ in MAY_CHANGE:
        if re.search(pattern, rel, re.I):
            return True
    return False
