#!/usr/bin/env bash
# Times "Mots collés" (glued words) and "Recensement fautes corrigibles" as a user runs them, after
# "&Segmentation": the headless driver virdalon-script, one thread, /usr/bin/time -v for the peak memory.
#
#   RESOURCES=DIR bench/corrections.sh BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER
#
# CORPUS_FOLDER holds REPERTOIRE.txt and ARCHIVE_BRUT/ (for instance ../shared/bench-data/eltec-fra beside the checkout);
# it is copied into SCRATCH_FOLDER (emptied first) and segmented, untimed. DIR is a resource folder as
# `make resources` builds it; it is copied, and when its FILTRAGE buckets are empty they are filled as
# "Filtrage par un corpus" would from the corpus's own lexicon (every dictionary form with its count).
# Untimed preparation: the partition folders LEXINDEX/<text>/ are laid out from each LEXINDEX file (one
# partition, the separator lines left out), and LISTE_FC.txt of "Repérage inconnus" (threshold 1,
# minimum length 1) is copied as INCONNUS.txt. Prints the forms examined, the time, the forms examined
# per second and the peak memory of each command.
set -euo pipefail

if [ $# -lt 3 ] || [ -z "${RESOURCES:-}" ]; then
  echo "usage: RESOURCES=DIR $0 BUILD_DIR CORPUS_FOLDER SCRATCH_FOLDER" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
corpus=$(cd "$2" && pwd)
scratch=$3
script="$build/app/virdalon_script/virdalon-script"

rm -rf "$scratch"
mkdir -p "$scratch/d/corpus/LEXIQUES" "$scratch/c/KELMORAN"
scratch=$(cd "$scratch" && pwd)
cp "$corpus/REPERTOIRE.txt" "$scratch/d/corpus/"
cp -r "$corpus/ARCHIVE_BRUT" "$scratch/d/corpus/"
cp -r "$RESOURCES" "$scratch/c/KELMORAN/kelmo_res"

run() {  # NAME: runs NAME.vds, untimed
  "$script" "$scratch/$1.vds" > "$scratch/$1.txt"
}
timed() {  # NAME: runs NAME.vds under /usr/bin/time -v; prints "seconds peak_kB"
  /usr/bin/time -v "$script" "$scratch/$1.vds" > "$scratch/$1.txt" 2> "$scratch/$1.time"
  awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%s ", s}
              /Maximum resident set size/ {print $2}' "$scratch/$1.time"
}

cat > "$scratch/segmentation.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
file d:/corpus/REPERTOIRE.txt
menu Form2 "&Etablissement" "&Segmentation"
VDS
run segmentation

/usr/bin/python3 - "$scratch/d/corpus" "$scratch/c/KELMORAN/kelmo_res" <<'PY'
import collections, os, re, sys
corpus, res = sys.argv[1], sys.argv[2]
counts = collections.Counter()
folder = os.path.join(corpus, "SORVEN_TT", "LEXINDEX")
for name in sorted(os.listdir(folder)):
    if not name.endswith(".txt"):
        continue
    with open(os.path.join(folder, name), "rb") as f:
        lines = [l for l in f.read().split(b"\r\n") if l and l != b"<---------->"]
    for line in lines:
        m = re.match(rb"<M f=([^ ]*) [^\t]*\t(\d+)", line)
        if m:
            counts[m.group(1)] += int(m.group(2))
    # One partition per text: its LEXINDEX lines without the separators.
    text = os.path.join(folder, name[:-4])
    os.makedirs(text, exist_ok=True)
    with open(os.path.join(text, "NOMBRE_PARTITIONS.txt"), "wb") as out:
        out.write(b"1\r\n")
    with open(os.path.join(text, "1.txt"), "wb") as out:
        out.write(b"".join(l + b"\r\n" for l in lines))
with open(os.path.join(corpus, "LEXIQUES", "FORMES_TYP_bench.txt"), "wb") as out:
    for form, n in sorted(counts.items(), key=lambda p: (-p[1], p[0])):
        out.write(form + b"\t" + str(n).encode() + b"\r\n")
# FILTRAGE as the filtering by a corpus writes it, when the folder has none: each dictionary line's form
# with its count in the corpus (lower-cased forms summed), 0 when absent.
filtrage = os.path.join(res, "dico", "FILTRAGE")
if not any(os.path.getsize(os.path.join(filtrage, n)) for n in os.listdir(filtrage)):
    lower = collections.Counter()
    for form, n in counts.items():
        lower[form.lower()] += n
    for name in os.listdir(os.path.join(res, "dico", "sorven")):
        if not re.fullmatch(r"\d+[a-t]\.txt", name):
            continue
        with open(os.path.join(res, "dico", "sorven", name), "rb") as f:
            forms = [l.split(b",", 1)[0] for l in f.read().split(b"\r\n") if l]
        with open(os.path.join(filtrage, name), "wb") as out:
            out.write(b"".join(f + b"\t" + str(lower.get(f, 0)).encode() + b"\r\n" for f in forms))
PY

cat > "$scratch/detection.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
answer N
answer 0
file d:/corpus/REPERTOIRE.txt
answer 1
answer 1
file d:/corpus/LEXIQUES/FORMES_TYP_bench.txt
menu Form2 "&Vérification et correction" "Repérage inconnus"
VDS
run detection
cp "$scratch/d/corpus/MANQUANTS/LISTE_FC.txt" "$scratch/d/corpus/MANQUANTS/INCONNUS.txt"

cat > "$scratch/glued.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
file d:/corpus/REPERTOIRE.txt
menu Form2 smn_mocol
VDS
cat > "$scratch/census.vds" <<'VDS'
drive c c
drive d d
start
key Form1 F2
answer 1
file d:/corpus/MANQUANTS/LISTE_FC.txt
menu Form2 "&Vérification et correction" "Recensement fautes corrigibles"
VDS

read -r glued_s glued_kb < <(timed glued)
read -r census_s census_kb < <(timed census)
cat "$scratch/glued.txt" "$scratch/census.txt" | grep MESSAGE || true
glued_n=$(grep -o 'corrections sur [0-9]*' "$scratch/glued.txt" | grep -o '[0-9]*$')
census_n=$(grep -o 'suggestions sur [0-9]*' "$scratch/census.txt" | grep -o '[0-9]*$')
awk -v s="$glued_s" -v n="$glued_n" -v p="$glued_kb" 'BEGIN {
  printf "Mots collés: %d unknown forms examined in %.2f s (%.0f forms/s, whole command), peak memory %.0f MB\n", n, s, n / s, p / 1024 }'
awk -v s="$census_s" -v n="$census_n" -v p="$census_kb" 'BEGIN {
  printf "Recensement fautes corrigibles: %d forms examined in %.2f s (%.0f forms/s, whole command), peak memory %.0f MB\n", n, s, n / s, p / 1024 }'
