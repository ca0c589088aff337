#!/usr/bin/env bash
# Times the menu command "Europresse" as a user runs it: press exports cut from a corpus of novels
# (make_exports.py), then the headless driver virdalon-script, /usr/bin/time -v for the processor time
# and the peak memory. THREADS=N sets "fils_de_calcul" (default: every core; from 2, the article and
# journal-day files are written by threads of their own).
#
#   [THREADS=N] bench/import/run.sh BUILD_DIR SCRATCH_FOLDER [CORPUS_FOLDER] [MEGABYTES]
#
# CORPUS_FOLDER holds ARCHIVE_BRUT/ (default ../shared/bench-data/eltec-fra beside the checkout);
# SCRATCH_FOLDER is emptied first. Prints the MB of exports read per second, the articles per second
# and the peak memory.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SCRATCH_FOLDER [CORPUS_FOLDER] [MEGABYTES]" >&2
  exit 2
fi
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
scratch=$2
corpus=${3:-$repo/../shared/bench-data/eltec-fra}
megabytes=${4:-50}

rm -rf "$scratch"
mkdir -p "$scratch/d/corpus" "$scratch/c/KELMORAN"
scratch=$(cd "$scratch" && pwd)
cp -r "$repo/tests/fixtures/corpus_import/kelmo_res" "$scratch/c/KELMORAN/kelmo_res"
/usr/bin/python3 "$repo/bench/import/make_exports.py" "$corpus" "$scratch/d/corpus" "$megabytes"

{
cat <<'VDS'
drive c c
drive d d
VDS
if [ -n "${THREADS:-}" ]; then echo "setting fils_de_calcul $THREADS"; fi
cat <<'VDS'
start
key Form1 F2
file d:/corpus/liste.txt
menu Form2 "&Gestion base" Europresse
VDS
} > "$scratch/europresse.vds"

/usr/bin/time -v "$build/app/virdalon_script/virdalon-script" "$scratch/europresse.vds" \
  > "$scratch/output.txt" 2> "$scratch/time.txt"
grep -q "Terminé" "$scratch/output.txt" || { cat "$scratch/output.txt" "$scratch/time.txt"; exit 1; }
seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$scratch/time.txt")
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")
processor=$(awk -F': ' '/User time|System time/ {s += $2} END {print s}' "$scratch/time.txt")
bytes=$(cat "$scratch"/d/corpus/ARCHIVE/*/*.txt | wc -c)
articles=$(ls "$scratch/d/corpus/ARTICLES" | wc -l)
files=$(ls "$scratch/d/corpus/ARCHIVE_BRUT" | wc -l)
awk -v s="$seconds" -v b="$bytes" -v a="$articles" -v f="$files" -v p="$peak" -v c="$processor" 'BEGIN {
  printf "Europresse: %.1f MB of exports, %d articles into %d journal-day files\n", b / 1e6, a, f
  printf "whole command: %.2f s, %.1f MB/s, %.0f articles/s, peak memory %.0f MB\n", s, b / 1e6 / s, a / s, p / 1024
  printf "processor: %.2f s (%.1f MB/s)\n", c, b / 1e6 / c }'
