#!/usr/bin/env bash
# Whole-command timings of the dictionary upkeep, as a user runs them from the menu, through
# virdalon-script on a copy of a resource folder (the one `make resources` builds: about half a million
# dictionary lines): "Statistiques du dictionnaire", "Extraction lemmes + formes", "Suppression de
# lemmes" with 100 lemma keys and "Fusionner un autre dictionnaire" with a second dictionary of 10,000
# lines. Prints, for each, the wall time of the whole run (start-up included), the same for a run that
# only starts, and the peak resident memory.
#   bench/upkeep/run_upkeep_bench.sh BUILD_DIR KELMO_RES [WORK]
set -euo pipefail
build=${1:?build folder}
source_res=${2:?resource folder kelmo_res}
work=${3:-$(mktemp -d)}
program=$build/app/virdalon_script/virdalon-script
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work/c"
mkdir -p "$work/c/KELMORAN/kelmo_res/dico" "$work/d"
cp -r "$source_res/dico/sorven" "$work/c/KELMORAN/kelmo_res/dico/"
python3 "$here/make_upkeep_inputs.py" "$work/c/KELMORAN/kelmo_res/dico" "$work/d"

run() {  # name, then the script lines after the start-up
    local name=$1; shift
    { echo "drive c c"; echo "drive d d"; echo "start"; echo "key Form1 F2"; printf '%s\n' "$@"; } > "$work/$name.vds"
    (cd "$work" && /usr/bin/time -f "$name %e s wall, %M KB peak" "$program" "$name.vds" > "$name.out" 2> "$name.time") || {
        cat "$work/$name.time" >&2; exit 1; }
    tail -1 "$work/$name.time"
}

run start_only
run smn_std "menu Form2 smn_std"
run smn_exlf "menu Form2 smn_exlf"
run smn_spl "file d:/LEMMES_100.txt" "menu Form2 smn_spl"
run smn_fusdic "menu Form2 smn_fusdic"
