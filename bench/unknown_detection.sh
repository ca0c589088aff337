#!/usr/bin/env bash
# Times the menu command "Repérage inconnus" as a user runs it, after "&Segmentation": the headless
# driver virdalon-script, one thread, /usr/bin/time -v for the peak memory. Concordances on, all
# resources, threshold 4, minimum length 4.
#
#   bench/unknown_detection.sh BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER [DICTIONARY_LINES]
#
# CORPUS_FOLDER holds REPERTOIRE.txt and ARCHIVE_BRUT/ (for instance ../shared/bench-data/eltec-fra beside the checkout);
# it is copied into SCRATCH_FOLDER (emptied first) and segmented, untimed. The case-kept lexicon that the
# command reads is made here from the word tags of the LEXINDEX files (forms by decreasing count). The
# resource folder is the test one with DICTIONARY_LINES generated forms (700000 by default) in its
# simple-form dictionary: almost no corpus form is known, so nearly every form of the lexicon is listed
# and searched, the heaviest case. With RESOURCES=DIR in the environment, the resource folder DIR (as
# `make resources` builds it) is used instead, as a user has it. Prints the forms listed, the time and
# the peak memory.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER [DICTIONARY_LINES]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
corpus=$(cd "$2" && pwd)
scratch=$3
lines=${4:-700000}
repo=$(cd "$(dirname "$0")/.." && pwd)
script="$build/app/virdalon_script/virdalon-script"

rm -rf "$scratch"
mkdir -p "$scratch/d/corpus/LEXIQUES" "$scratch/c/KELMORAN"
scratch=$(cd "$scratch" && pwd)
cp "$corpus/REPERTOIRE.txt" "$scratch/d/corpus/"
cp -r "$corpus/ARCHIVE_BRUT" "$scratch/d/corpus/"
if [ -n "${RESOURCES:-}" ]; then
  ln -s "$(cd "$RESOURCES" && pwd)" "$scratch/c/KELMORAN/kelmo_res"
else
cp -r "$repo/tests/fixtures/kelmo_res" "$scratch/c/KELMORAN/kelmo_res"

/usr/bin/python3 - "$repo/resources/lists" "$scratch/c/KELMORAN/kelmo_res" "$lines" <<'PY'
import os, random, sys
lists, res, lines = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The word lists that the segmentation reads.
for name in ["elide.txt", "postclit.txt", "PREFIXES.txt", "ABREVIATIONS.txt", "domaines_extensions.txt",
             "courts_frequents.txt"]:
    text = open(os.path.join(lists, name), encoding="utf-8").read().splitlines()
    with open(os.path.join(res, "utilitaires", name), "wb") as out:
        out.write("".join(l + "\r\n" for l in text).encode("cp1252"))
random.seed(1)
buckets = {}
for _ in range(lines):
    form = "".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 16)))
    letter = form[0] if form[0] <= "t" else "k"
    buckets.setdefault(f"{min(len(form), 15)}{letter}.txt", []).append(form + ",0.SM\r\n")
for name, entries in buckets.items():
    with open(os.path.join(res, "dico", "sorven", name), "ab") as out:
        out.write("".join(entries).encode("cp1252"))
PY
fi

cat > "$scratch/segmentation.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
file d:/corpus/REPERTOIRE.txt
menu Form2 "&Etablissement" "&Segmentation"
VDS
"$script" "$scratch/segmentation.vds" > "$scratch/segmentation.txt"

/usr/bin/python3 - "$scratch/d/corpus" <<'PY'
import collections, os, re, sys
corpus = sys.argv[1]
counts = collections.Counter()
folder = os.path.join(corpus, "SORVEN_TT", "LEXINDEX")
for name in os.listdir(folder):
    with open(os.path.join(folder, name), "rb") as f:
        for line in f.read().split(b"\r\n"):
            m = re.match(rb"<M f=([^ ]*) [^\t]*\t(\d+)", line)
            if m:
                counts[m.group(1)] += int(m.group(2))
with open(os.path.join(corpus, "LEXIQUES", "FORMES_TYP_bench.txt"), "wb") as out:
    for form, n in sorted(counts.items(), key=lambda p: (-p[1], p[0])):
        out.write(form + b"\t" + str(n).encode() + b"\r\n")
PY

cat > "$scratch/detection.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
answer O
answer 0
file d:/corpus/REPERTOIRE.txt
answer 4
answer 4
file d:/corpus/LEXIQUES/FORMES_TYP_bench.txt
menu Form2 "&Vérification et correction" "Repérage inconnus"
VDS
/usr/bin/time -v "$script" "$scratch/detection.vds" > "$scratch/output.txt" 2> "$scratch/time.txt"
cat "$scratch/output.txt"
seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$scratch/time.txt")
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")
listed=$(cat "$scratch"/d/corpus/MANQUANTS/LISTE_FC.txt "$scratch"/d/corpus/MANQUANTS/LISTE_NP.txt | wc -l)
lexicon=$(wc -l < "$scratch/d/corpus/LEXIQUES/FORMES_TYP_bench.txt")
awk -v s="$seconds" -v l="$listed" -v x="$lexicon" -v p="$peak" 'BEGIN {
  printf "lexicon of %d forms: %d forms listed with their concordances\n", x, l
  printf "whole command: %.2f s, peak memory %.0f MB\n", s, p / 1024 }'
