#!/usr/bin/env bash
# Builds the resource folder kelmo_res from Debian's French lexical data.
#
#   scripts/build-resources.sh BUILD_DIR TARGET_FOLDER      (make resources: TARGET = ~/KELMORAN/kelmo_res)
#
# Steps: install the data packages when missing; convert the Dicollecte lexicon into a contribution file
# and Apertium's multi-word forms into a file of new sequences (staging folder under BUILD_DIR); lay out
# the folder with every bucket file and word list; fill the dictionaries through the workbench's own
# integration commands, run by its headless driver BUILD_DIR/app/virdalon_script/virdalon-script (build the
# project first). The folder is built beside the target and renamed at the end, so a failed build leaves
# no half folder and the target as it was. An existing folder is left as it is unless REBUILD=1, or unless
# an earlier version of this script left it marked incomplete (it is then built again).
#
# LEXICON_LEMMAS and COMPOUND_LEMMAS may each name a UTF-8 file of lemmas, one a line: the converters then
# keep only those lemmas (a small folder for tests).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "Usage: $0 BUILD_DIR TARGET_FOLDER" >&2
  exit 2
fi
build_dir=$1
target=$2
repo=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
incomplete_mark=".ressources-incompletes"
started=$(date +%s)

if [ -d "$target" ] && [ "${REBUILD:-0}" != "1" ] && [ ! -e "$target/$incomplete_mark" ]; then
  echo "Le dossier de ressources existe déjà : $target (REBUILD=1 pour le reconstruire)."
  exit 0
fi

packages=(python3 python3-grammalecte apertium-fra-cat lttoolbox-dev wngerman wamerican wspanish witalian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installation : ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$build_dir"
staging=$(cd "$build_dir" && pwd)/resources-staging
rm -rf "$staging"
mkdir -p "$staging"

driver="$(cd "$build_dir" && pwd)/app/virdalon_script/virdalon-script"
if [ ! -x "$driver" ]; then
  echo "virdalon-script introuvable : $driver (construisez d'abord le projet)." >&2
  exit 1
fi
lexicon_slice=()
[ -z "${LEXICON_LEMMAS:-}" ] || lexicon_slice=(--lemmas "$LEXICON_LEMMAS")
compound_slice=()
[ -z "${COMPOUND_LEMMAS:-}" ] || compound_slice=(--lemmas "$COMPOUND_LEMMAS")

echo "Conversion du lexique des formes simples..."
"$python" "$repo/resources/convert_lexicon.py" --out "$staging" --prefixes "$repo/resources/lists/PREFIXES.txt" \
  ${lexicon_slice[@]+"${lexicon_slice[@]}"}
echo "Conversion des formes composées..."
"$python" "$repo/resources/convert_compounds.py" --lexicon "$staging/APPORTS_FORMES_SIMPLES.txt" \
  --lists "$repo/resources/lists" --out "$staging" ${compound_slice[@]+"${compound_slice[@]}"}

parent=$(dirname "$target")
mkdir -p "$parent"
# The driver finds a resource folder as KELMORAN/kelmo_res on a drive: the folder under construction stands
# so in a drive folder of its own.
drive_root=$(mktemp -d "$parent/.kelmo_res.build.XXXXXX")
trap 'rm -rf "$drive_root"' EXIT
work="$drive_root/KELMORAN/kelmo_res"
mkdir -p "$work"
chmod "$(printf '%o' $(( 0777 & ~0$(umask) )))" "$work"

"$python" "$repo/resources/build_folder.py" --lists "$repo/resources/lists" --staging "$staging" --out "$work"

# ---- Integration through the headless driver (virdalon-script) ---------------------------------------
# A script quotes a word holding blanks as "..." with "" for a quote inside. A line end cannot be quoted
# and would start a line of its own, so paths holding one are refused.
for path in "$drive_root" "$staging"; do
  case "$path" in *$'\n'*|*$'\r'*) echo "Chemin inutilisable dans un script de virdalon-script : $path" >&2; exit 1 ;; esac
done
vds_word() { local w=${1//\"/\"\"}; printf '"%s"' "$w"; }
script="$staging/integration.vds"
log="$staging/integration.log"
{
  echo "# Fills the dictionaries of the resource folder under construction."
  echo "drive c $(vds_word "$drive_root")"
  echo "start"
  echo "menu Form1 smn_svn"
  echo "file $(vds_word "$staging/APPORTS_FORMES_SIMPLES.txt")"
  echo "menu Form2 smn_ifs"
  echo "file $(vds_word "$staging/SEQUENCES_NOUVELLES.txt")"
  echo "menu Form2 smn_icp"
  echo "print Form2 Picture4"
} > "$script"
echo "Intégration des formes simples et des formes composées..."
if ! "$driver" "$script" > "$log"; then
  echo "virdalon-script a échoué (script $script, journal $log)." >&2
  exit 1
fi
# A command that fails shows its message instead of stopping the driver.
if grep -q '^MESSAGE:' "$log"; then
  grep '^MESSAGE:' "$log" >&2
  echo "L'intégration a échoué (journal $log)." >&2
  exit 1
fi
grep -o '"[^"]*\(ajouts\|ambigus\)[^"]*"' "$log" || true

# The dictionaries are filled: every folder holds lines, and a few well-known entries are found.
for folder in dico/sorven dico/comp/amb dico/comp/namb; do
  if [ -z "$(find "$work/$folder" -type f -size +0 -print -quit)" ]; then
    echo "Intégration incomplète : $folder est vide." >&2
    exit 1
  fi
done
check_entry() {  # FILE BEGINNING: a line of FILE begins so (given in UTF-8, the file in Windows-1252)
  local beginning
  beginning=$(printf '%s' "$2" | iconv -f UTF-8 -t CP1252)
  if ! LC_ALL=C awk -v b="$beginning" 'index($0, b) == 1 { found = 1; exit } END { exit !found }' "$work/$1"; then
    echo "Intégration incomplète : aucune ligne « $2 » dans $1." >&2
    exit 1
  fi
}
check_entry dico/sorven/8m.txt "mangeons,"
check_entry dico/sorven/6b.txt "belles,"
check_entry dico/comp/namb/3p.txt "pomme de terre,"
# The remarks on the contributions are a report of the build, kept with the staging files; the backup of
# the empty buckets that the integration made first holds nothing worth keeping.
mv "$work"/dico/apports_remarques_*.txt "$staging/"
find "$work/dico" -maxdepth 1 -type d -name 'sorven_[0-9]*' -exec rm -rf {} +
# The accent table comes from the filled dictionary: stripped spellings of its accented forms.
"$python" "$repo/resources/derive_accents.py" "$work"

# ---- Filtering buckets: the dictionary's forms weighted by their use in ELTeC-fra ---------------------
# resources/lists/FILTRAGE_ELTEC_FRA.txt (recounted by resources/count_filtering_lexicon.sh) goes through
# the workbench's own "Filtrage par un corpus".
"$python" - "$repo/resources" "$repo/resources/lists/FILTRAGE_ELTEC_FRA.txt" "$staging/FILTRAGE_ELTEC_FRA.txt" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import cp1252_text as t
with open(sys.argv[2], encoding="utf-8") as f:
    t.write_lines(sys.argv[3], f.read().splitlines())
PY
script="$staging/filtrage.vds"
log="$staging/filtrage.log"
{
  echo "drive c $(vds_word "$drive_root")"
  echo "start"
  echo "menu Form1 smn_svn"
  echo "file $(vds_word "$staging/FILTRAGE_ELTEC_FRA.txt")"
  echo "menu Form2 smn_fpc"
} > "$script"
echo "Filtrage du dictionnaire par le corpus ELTeC-fra..."
if ! "$driver" "$script" > "$log" || ! grep -q "^MESSAGE: Termin" "$log"; then
  echo "Le filtrage a échoué (script $script, journal $log)." >&2
  exit 1
fi
check_entry dico/FILTRAGE/5p.txt "pomme"$'\t'
if ! grep -rq $'\t''[1-9]' "$work/dico/FILTRAGE"; then
  echo "Filtrage incomplet : aucune forme n'a de fréquence." >&2
  exit 1
fi
# The backup of the empty filtering buckets that build_folder.py laid out holds nothing worth keeping.
find "$work/dico" -maxdepth 1 -type d -name 'FILTRAGE_[0-9]*' -exec rm -rf {} +
# -----------------------------------------------------------------------------------------------------

if [ -e "$target" ]; then
  old=$(mktemp -d "$parent/.kelmo_res.old.XXXXXX")
  mv "$target" "$old/kelmo_res"
  mv "$work" "$target"
  rm -rf "$old"
else
  mv "$work" "$target"
fi
rm -rf "$drive_root"
trap - EXIT

elapsed=$(( $(date +%s) - started ))
echo "Dossier de ressources prêt : $target (${elapsed} s)."
