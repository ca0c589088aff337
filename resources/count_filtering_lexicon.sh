#!/usr/bin/env bash
# Recounts resources/lists/FILTRAGE_ELTEC_FRA.txt, the reference lexicon of "Filtrage par un corpus": the
# word forms of the ELTeC-fra novels (../shared/bench-data/eltec-fra, CC BY 4.0, see its README) as
# "&Segmentation" cuts them, lower-cased by MINUSCULISER as the dictionary holds them, one line of the
# form, TAB and its count, by decreasing count (ties by character codes). The list is kept in resources/
# so that a machine without the corpus builds the same resource folder.
#
#   resources/count_filtering_lexicon.sh BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
corpus=$(cd "$2" && pwd)
scratch=$3
repo=$(cd "$(dirname "$0")/.." && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/d/corpus" "$scratch/c/KELMORAN"
scratch=$(cd "$scratch" && pwd)
cp "$corpus/REPERTOIRE.txt" "$scratch/d/corpus/"
cp -r "$corpus/ARCHIVE_BRUT" "$scratch/d/corpus/"
# The segmentation needs the word lists that decide its cuts (elisions, abbreviations, prefixes), not a
# dictionary.
cp -r "$repo/tests/fixtures/kelmo_res" "$scratch/c/KELMORAN/kelmo_res"
/usr/bin/python3 - "$repo/resources/lists" "$scratch/c/KELMORAN/kelmo_res" <<'PY'
import os, sys
lists, res = sys.argv[1], sys.argv[2]
for name in ["elide.txt", "postclit.txt", "PREFIXES.txt", "ABREVIATIONS.txt", "domaines_extensions.txt",
             "courts_frequents.txt"]:
    text = open(os.path.join(lists, name), encoding="utf-8").read().splitlines()
    with open(os.path.join(res, "utilitaires", name), "wb") as out:
        out.write("".join(l + "\r\n" for l in text).encode("cp1252"))
PY

cat > "$scratch/segmentation.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
file d:/corpus/REPERTOIRE.txt
menu Form2 "&Etablissement" "&Segmentation"
VDS
"$build/app/virdalon_script/virdalon-script" "$scratch/segmentation.vds" > "$scratch/output.txt"

/usr/bin/python3 - "$repo/resources" "$scratch/d/corpus/SORVEN_TT" "$repo/resources/lists/FILTRAGE_ELTEC_FRA.txt" <<'PY'
import collections, glob, os, re, sys
sys.path.insert(0, sys.argv[1])
import cp1252_text as t
counts = collections.Counter()
form = re.compile(rb"<M f=([^ >]*)")
for path in sorted(glob.glob(os.path.join(sys.argv[2], "*.txt"))):
    with open(path, "rb") as f:
        for raw in form.findall(f.read()):
            counts[t.minusculiser(raw.decode("cp1252"))] += 1
rows = sorted(counts.items(), key=lambda kv: (-kv[1], [ord(c) for c in kv[0]]))
with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as out:
    out.write("".join(f"{w}\t{n}\n" for w, n in rows if w))
print(f"{len(rows)} forms, {sum(counts.values())} occurrences")
PY
