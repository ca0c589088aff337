#!/usr/bin/env bash
# Times the menu command "&Segmentation" (segmentation, then per-text indexing) as a user runs it: the
# headless driver virdalon-script on a copy of a corpus, one thread, /usr/bin/time -v for the peak memory.
#
#   bench/segmentation_command.sh BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER [DICTIONARY_LINES]
#
# CORPUS_FOLDER holds REPERTOIRE.txt and ARCHIVE_BRUT/ (for instance ../shared/bench-data/eltec-fra beside the checkout);
# it is copied into SCRATCH_FOLDER, which is emptied first. The resource folder is the test one, with the
# hand-written word lists of resources/lists and, in the simple-form dictionary, DICTIONARY_LINES
# generated forms (700000 by default, the size of a full French dictionary) so that its loading weighs
# as it does for a user. Prints the tokens, bytes, time, tokens per second, MB per second and peak memory.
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

rm -rf "$scratch"
mkdir -p "$scratch/d/corpus" "$scratch/c/KELMORAN"
scratch=$(cd "$scratch" && pwd)
cp "$corpus/REPERTOIRE.txt" "$scratch/d/corpus/"
cp -r "$corpus/ARCHIVE_BRUT" "$scratch/d/corpus/"
cp -r "$repo/tests/fixtures/kelmo_res" "$scratch/c/KELMORAN/kelmo_res"

/usr/bin/python3 - "$repo/resources/lists" "$scratch/c/KELMORAN/kelmo_res" "$lines" <<'PY'
import os, random, sys
lists, res, lines = sys.argv[1], sys.argv[2], int(sys.argv[3])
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

cat > "$scratch/segmentation.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
file d:/corpus/REPERTOIRE.txt
menu Form2 "&Etablissement" "&Segmentation"
VDS

/usr/bin/time -v "$build/app/virdalon_script/virdalon-script" "$scratch/segmentation.vds" \
  > "$scratch/output.txt" 2> "$scratch/time.txt"
cat "$scratch/output.txt"
seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$scratch/time.txt")
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")
# Each count file ends without a line end.
tokens=$(for f in "$scratch"/d/corpus/SORVEN_TT/NB_PARTITIONS/*.txt; do cat "$f"; echo; done |
         tr '\r' '\n' | awk 'NF {s += $1} END {print s}')
bytes=$(cat "$scratch"/d/corpus/ARCHIVE_BRUT/*.txt | wc -c)
awk -v s="$seconds" -v t="$tokens" -v b="$bytes" -v p="$peak" 'BEGIN {
  printf "texts segmented and indexed: %d counted tokens, %.1f MB of raw text\n", t, b / 1e6
  printf "whole command: %.2f s, %.0f tokens/s, %.1f MB/s, peak memory %.0f MB\n", s, t / s, b / 1e6 / s, p / 1024 }'
