#!/usr/bin/env python3
"""Checks the key results of the demo road (demo_road_index.vds, then demo_road.vds) against the files
it wrote, each by a count of its own: the texts, the lexicon's tokens and top forms, the queries' counts
(a form, a lemma) against the tagged texts, the lexicon of lemmas, the first eigenvalue of the
correspondence analysis recomputed from the matrix, the items of the 2-factor map file.

    check_results.py WORK_FOLDER EXPECTED_OUTPUT ITEMS_FILE
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from road_checks import RoadChecks, lines_of  # noqa: E402

work, expected_output, items_file = sys.argv[1:4]
corpus = os.path.join(work, "d", "DEMO")
checks = RoadChecks(corpus)
check, single = checks.check, checks.single


with open(expected_output, encoding="utf-8") as f:
    output = f.read()

# Texts: the twelve names of the list, one tagged file each, opening with its header line, one
# partition length each in the index.
names = lines_of(os.path.join(corpus, "REPERTOIRE.txt"))
check(len(names) == 12, f"12 texts expected in the list, found {len(names)}")
tagged = {}
for name in names:
    path = os.path.join(corpus, "SORVEN_TT", name + ".txt")
    check(os.path.isfile(path), f"no tagged text {path}")
    tagged[name] = lines_of(path)
    check(tagged[name][0].startswith("<VRDN_ATTR AUTEUR="), f"{name}: header line lost")
check(len(lines_of(os.path.join(corpus, "REPERTOIRE_VRDN_INDEX", "LONPARTS_M.txt"))) == 12,
      "LONPARTS_M.txt: one line a text expected")

# Tokens: the lexicon's N, shown in its result box, is the sum of its counts, and no more than the
# word tags of the tagged texts (numbers are left out of the lexicon).
# The lemma relevé ran first in the same minute: the lexicon of forms and its memo took the stamp
# after it, which the memo shares with its lexicon.
lexicon_file = single("LEXIQUES/FORMES_MIN_*.txt")
lexicon = [line.split("\t") for line in lines_of(lexicon_file)]
total = sum(int(count) for _, count in lexicon)
stamp = os.path.basename(lexicon_file)[len("FORMES_MIN_"):]
memo = lines_of(single("LEXIQUES/MEMO_" + stamp))
check(memo[0] == f"N = {total}", f"MEMO {memo[0]!r}, the lexicon's counts add up to {total}")
check(f'"N = {total} occurrences."' in output, "the lexicon's result box does not show its N")
word_tags = sum(len(re.findall(r"<M f=[^ >]", line)) for lines in tagged.values() for line in lines[1:])
check(0.99 * word_tags <= total <= word_tags, f"lexicon N {total} against {word_tags} word tags")
counts = [int(count) for _, count in lexicon]
check(counts == sorted(counts, reverse=True), "the lexicon is not sorted by decreasing count")

# Top forms: the items of the macro-distribution are the lexicon's first lines, and its matrix has a
# row per item and a column per author.
items = lines_of(items_file)
check([line.split("\t") for line in items] == lexicon[:len(items)], "the items are not the lexicon's top forms")
matrix_lines = lines_of(single("AFC_MACRO/*/MACRO_BRUT.txt"))
authors = matrix_lines[0].split("\t")[1:]
check(len(authors) == 8, f"8 authors expected as columns, found {authors}")
rows = [line.split("\t") for line in matrix_lines[1:]]
check([row[0] for row in rows] == [line.split("\t")[0] for line in items], "matrix rows differ from the items")

# The query "yeux": its count in the concordance box equals the occurrences of the form in the tagged
# texts (the index does not tell capitals apart).
shown = re.search(r"(\d+) occurrence\(s\), ainsi r", output)
check(shown is not None, "no query count in the output")
in_texts = sum(len(re.findall(r"<M f=yeux[ >]", line, re.IGNORECASE)) for lines in tagged.values() for line in lines[1:])
check(shown and int(shown.group(1)) == in_texts, f"query count {shown and shown.group(1)}, tagged texts hold {in_texts}")
check(in_texts > 0, "no occurrence of yeux in the tagged texts")

# The lemma query "œil_SM": its count equals the word tags of the tagged texts that carry that lemma,
# which the per-text index files hold only once "Réindexer" has run after the tagging.
shown = re.findall(r"(\d+) occurrence\(s\), ainsi r", output)
with_lemma = sum(len(re.findall(r"<M f=[^ >]+ l=\u0153il_SM[ >]", line)) for lines in tagged.values() for line in lines[1:])
check(with_lemma > 0, "no word tagged with the lemma œil_SM in the tagged texts")
check(len(shown) == 2 and int(shown[1]) == with_lemma,
      f"lemma query count {shown[1:] if shown else None}, tagged texts hold {with_lemma}")

# The lexicon of lemmas: its box counts its lines and their occurrences; no more occurrences than the
# lexicon of forms (words without a lemma are left out), and some.
boxes = [re.findall(r'^draw\.\d+=text .*?"(.*)"$', block, re.MULTILINE)
         for block in output.split("name=")[1:] if block.startswith("BO1_P4\n")]
lemmas = [line.split("\t") for line in lines_of(single("LEXIQUES/LEMMES_2*.txt"))]
ambiguous = [line.split("\t") for line in lines_of(single("LEXIQUES/LEMMES_AMB*.txt"))]
lemma_total = sum(int(count) for _, count in lemmas + ambiguous)
check(len(boxes) == 2 and boxes[0][:3] == [f"N = {lemma_total} occurrences.", f"V = {len(lemmas)} lemmes non ambigus.",
                                           f"V2 = {len(ambiguous)} lemmes ambigus."],
      f"lemma lexicon box {boxes[0] if boxes else None}, files hold {lemma_total}, {len(lemmas)}, {len(ambiguous)}")
check(0 < lemma_total <= total and lemmas, f"lemma lexicon N {lemma_total} against the forms' {total}")
check(["\u0153il_SM", str(with_lemma)] in lemmas, "œil_SM is not in the lexicon of lemmas with its count")

# The first eigenvalue: recomputed from the matrix (largest eigenvalue of S'S, S the standardized
# residuals), against the value facmap wrote.
table = [[float(value) for value in row[1:]] for row in rows]
n = sum(map(sum, table))
r = [sum(row) / n for row in table]
c = [sum(row[j] for row in table) / n for j in range(len(authors))]
S = [[(table[i][j] / n - r[i] * c[j]) / (r[i] * c[j]) ** 0.5 for j in range(len(c))] for i in range(len(r))]
StS = [[sum(S[i][a] * S[i][b] for i in range(len(r))) for b in range(len(c))] for a in range(len(c))]
vector = [1.0] * len(c)
eigenvalue = 0.0
for _ in range(2000):
    product = [sum(StS[a][b] * vector[b] for b in range(len(c))) for a in range(len(c))]
    norm = sum(x * x for x in product) ** 0.5
    vector = [x / norm for x in product]
    eigenvalue = sum(vector[a] * sum(StS[a][b] * vector[b] for b in range(len(c))) for a in range(len(c)))
eigen_lines = lines_of(single("AFC_MACRO/*/MACRO_BRUT/eigen.txt"))
first = eigen_lines[1].split("\t")
check(first[0] == "F1", f"eigen.txt line 2: {eigen_lines[1]!r}")
printed = float(first[1].replace(",", "."))
check(abs(printed - eigenvalue) <= 1e-9, f"facmap's first eigenvalue {printed}, recomputed {eigenvalue}")

# The map file: its header counts the columns and rows, then one line an item, then the inertia lines
# ("**" the two axes, "***" every factor, as in eigen.txt) and the statistics ("###").
projection = lines_of(single("AFC_MACRO/*/MACRO_BRUT/coli_PROJ12.txt"))
check(projection[0] == f"{len(authors)}/{len(rows)}", f"map file header {projection[0]!r}")
map_items = [line for line in projection[1:] if not line.startswith(("**", "###"))]
check(len(map_items) == len(authors) + len(rows), f"map file: {len(map_items)} items")
check([line.split("\t")[0].rstrip() for line in map_items] == authors + [row[0] for row in rows],
      "map file items differ from the matrix's columns and rows")
factors = [line[3:] for line in projection if line.startswith("***")]
check(factors == [line.split("\t")[2] for line in eigen_lines[1:]], "map file: the factors' percentages differ from eigen.txt")

checks.finish(f"{len(names)} texts, N = {total}, lemmas N = {lemma_total}, yeux {in_texts}, œil_SM {with_lemma}, first eigenvalue {eigenvalue!r} (facmap {printed!r}), "
              f"{len(map_items)} map items")
