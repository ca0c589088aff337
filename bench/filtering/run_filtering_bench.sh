#!/usr/bin/env bash
# Times "Filtrage par un corpus" (on resources/lists/FILTRAGE_ELTEC_FRA.txt) and "n-grams" as a user runs
# them, through virdalon-script on a copy of a resource folder that `make resources` built, one thread,
# /usr/bin/time -v for the peak memory; then the one-letter correction on 10,000 words (correction_bench).
# Also prints the share of dictionary forms with a frequency above 0 and the words of each foreign list.
#
#   bench/filtering/run_filtering_bench.sh BUILD_DIR [KELMO_RES] [SCRATCH]
set -euo pipefail
build=$(cd "$1" && pwd)
res=${2:-$HOME/KELMORAN/kelmo_res}
scratch=${3:-$build/filtering-bench}
repo=$(cd "$(dirname "$0")/../.." && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/c/KELMORAN"
scratch=$(cd "$scratch" && pwd)
cp -r "$res" "$scratch/c/KELMORAN/kelmo_res"
/usr/bin/python3 - "$repo/resources" "$repo/resources/lists/FILTRAGE_ELTEC_FRA.txt" "$scratch/LEXIQUE.txt" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import cp1252_text as t
with open(sys.argv[2], encoding="utf-8") as f:
    t.write_lines(sys.argv[3], f.read().splitlines())
PY

run() {  # NAME MENU_ITEM [FILE]
  {
    echo "drive c c"
    echo "start"
    echo "menu Form1 smn_svn"
    [ $# -lt 3 ] || echo "file $3"
    echo "menu Form2 $2"
  } > "$scratch/$1.vds"
  /usr/bin/time -v "$build/app/virdalon_script/virdalon-script" "$scratch/$1.vds" > "$scratch/$1.out" 2> "$scratch/$1.time"
  grep '^MESSAGE' "$scratch/$1.out"
  awk -F': ' -v name="$1" '
    /Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]}
    /Maximum resident set size/ {m = $2}
    END {printf "%s: whole command %.2f s, peak memory %.0f MB\n", name, s, m / 1024}' "$scratch/$1.time"
}
run filtrage smn_fpc "$scratch/LEXIQUE.txt"
run ngrams smn_ngr
"$build/bench/correction_bench" "$scratch/c/KELMORAN/kelmo_res"

folder="$scratch/c/KELMORAN/kelmo_res"
LC_ALL=C awk -F'\t' '{n++; if ($2 + 0 > 0) k++} END {printf "dictionary forms with a frequency above 0: %d of %d (%.1f %%)\n", k, n, 100 * k / n}' \
  "$folder"/dico/FILTRAGE/*.txt
for nn in 01 02 03 04 05 06 07 08 09 10 11; do
  printf 'foreign list %s: %d words\n' "$nn" "$(cat "$folder"/utilitaires/ETRANGERS/*_"$nn".txt | grep -c . || true)"
done
