#!/usr/bin/env bash
# Builds the resource folder kelmo_res from Debian's French lexical data.
#
#   scripts/build-resources.sh BUILD_DIR TARGET_FOLDER      (make resources: TARGET = ~/KELMORAN/kelmo_res)
#
# Steps: install the data packages when missing; convert the Dicollecte lexicon into a contribution file
# and Apertium's multi-word forms into a file of new sequences; lay out the folder with every bucket file
# and word list; fill the dictionaries through the workbench's own integration commands, run by its
# headless driver BUILD_DIR/app/virdalon_script/virdalon-script (build the project first).
#
# Each run works in a staging folder of its own, BUILD_DIR/resources-staging/run-<time>-XXXXXX, so that
# two runs over one build folder do not meet; it is removed when the folder is built (the integration's
# remarks then go to BUILD_DIR/resources-staging/apports_remarques.txt), kept when the build fails. Each
# step prints where it stands every few seconds and one line of figures when done; the detailed figures
# go to a log beside the target, TARGET_FOLDER.log. The folder is built beside the target
# and renamed at the end, so a failed build leaves no half folder and the target as it was. An existing
# folder is left as it is unless REBUILD=1, or unless an earlier version of this script left it marked
# incomplete (it is then built again).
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
driver="$(cd "$build_dir" && pwd)/app/virdalon_script/virdalon-script"
if [ ! -x "$driver" ]; then
  echo "virdalon-script introuvable : $driver (construisez d'abord le projet)." >&2
  exit 1
fi

parent=$(dirname "$target")
mkdir -p "$parent"
target_log="$target.log"
mkdir -p "$build_dir/resources-staging"
remarks_kept="$(cd "$build_dir" && pwd)/resources-staging/apports_remarques.txt"
refused_kept="$(cd "$build_dir" && pwd)/resources-staging/lignes_refusees.txt"
staging=$(mktemp -d "$(cd "$build_dir" && pwd)/resources-staging/run-$(date +%Y%m%d-%H%M%S)-XXXXXX")
log="$staging/construction.log"
# The driver finds a resource folder as KELMORAN/kelmo_res on a drive: the folder under construction stands
# so in a drive folder of its own.
drive_root=$(mktemp -d "$parent/.kelmo_res.build.XXXXXX")
work="$drive_root/KELMORAN/kelmo_res"
built=0
# Whatever the end, the log goes beside the target (renamed into place: a run never leaves half a log);
# a failed run keeps its staging folder, named in the log and on the screen.
finish() {
  local status=$?
  rm -rf "$drive_root"
  if [ "$built" != 1 ]; then
    echo "Échec de la construction ; fichiers intermédiaires gardés dans $staging" >> "$log"
    echo "Fichiers intermédiaires gardés dans $staging ; journal : $target_log" >&2
  fi
  cp "$log" "$target_log.$$" && mv -f "$target_log.$$" "$target_log"
  [ "$built" != 1 ] || rm -rf "$staging"
  exit "$status"
}
trap finish EXIT
echo "Construction de $target (journal : $target_log)" | tee "$log"
{
  echo "Début : $(date '+%d/%m/%Y %H:%M:%S')"
  echo "Dépôt : $repo ($(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo "version inconnue"))"
  echo "Dossier de travail : $staging"
  echo
} >> "$log"

step_started=0
step() {  # HEADING: the line that opens a step
  step_started=$(date +%s)
  echo "$1..."
}
step_seconds() { echo $(( $(date +%s) - step_started )); }

# Runs COMMAND with its output into OUTPUT and its errors into the log; until it ends, says every few
# seconds how long the step has run (rewritten in place on a terminal). Returns the command's status.
with_ticks() {  # LABEL OUTPUT COMMAND...
  local label=$1 output=$2 every=10 pid status=0 waited
  shift 2
  [ -t 1 ] && every=1
  "$@" > "$output" 2>> "$log" &
  pid=$!
  while :; do
    waited=0
    while [ "$waited" -lt "$every" ] && kill -0 "$pid" 2> /dev/null; do
      sleep 1
      waited=$((waited + 1))
    done
    kill -0 "$pid" 2> /dev/null || break
    if [ -t 1 ]; then printf '\r\033[K  %s (%s s)' "$label" "$(step_seconds)"; else echo "  $label ($(step_seconds) s)"; fi
  done
  wait "$pid" || status=$?
  if [ -t 1 ]; then printf '\r\033[K'; fi
  return "$status"
}

# A count with its thousands set apart by a blank, as French writes them ("680 228").
grouped() { sed -E ':a; s/([0-9])([0-9]{3})($|[^0-9])/\1 \2\3/; ta' <<< "$1"; }

# The texts that a driver's output shows in its picture boxes, one a line.
shown_texts() { grep -o '"[^"]*"' "$1" | sed 's/^"//; s/"$//'; }

lexicon_slice=()
[ -z "${LEXICON_LEMMAS:-}" ] || lexicon_slice=(--lemmas "$LEXICON_LEMMAS")
compound_slice=()
[ -z "${COMPOUND_LEMMAS:-}" ] || compound_slice=(--lemmas "$COMPOUND_LEMMAS")

step "Conversion du lexique des formes simples"
"$python" "$repo/resources/convert_lexicon.py" --out "$staging" --prefixes "$repo/resources/lists/PREFIXES.txt" \
  --log "$log" ${lexicon_slice[@]+"${lexicon_slice[@]}"}
step "Conversion des formes composées"
"$python" "$repo/resources/convert_compounds.py" --lexicon "$staging/APPORTS_FORMES_SIMPLES.txt" \
  --lists "$repo/resources/lists" --out "$staging" --log "$log" ${compound_slice[@]+"${compound_slice[@]}"}

step "Mise en place du dossier"
mkdir -p "$work"
chmod "$(printf '%o' $(( 0777 & ~0$(umask) )))" "$work"
"$python" "$repo/resources/build_folder.py" --lists "$repo/resources/lists" --staging "$staging" --out "$work"
echo "Dossier : $(grouped "$(find "$work" -type f | wc -l)") fichiers, dictionnaires encore vides ($(step_seconds) s)."

# ---- Integration through the headless driver (virdalon-script) ---------------------------------------
# A script quotes a word holding blanks as "..." with "" for a quote inside. A line end cannot be quoted
# and would start a line of its own, so paths holding one are refused.
for path in "$drive_root" "$staging"; do
  case "$path" in *$'\n'*|*$'\r'*) echo "Chemin inutilisable dans un script de virdalon-script : $path" >&2; exit 1 ;; esac
done
vds_word() { local w=${1//\"/\"\"}; printf '"%s"' "$w"; }
script="$staging/integration.vds"
driver_log="$staging/integration.log"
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
step "Intégration des formes simples et des formes composées"
if ! with_ticks "intégration en cours" "$driver_log" "$driver" "$script"; then
  echo "virdalon-script a échoué (script $script, sortie $driver_log)." | tee -a "$log" >&2
  exit 1
fi
# A command that fails shows its message instead of stopping the driver; one that succeeds ends with the
# box naming the files it wrote.
if grep '^MESSAGE:' "$driver_log" | grep -qv '^MESSAGE: Terminé\\r\\nFichiers écrits dans '; then
  grep '^MESSAGE:' "$driver_log" | tee -a "$log" >&2
  echo "L'intégration a échoué (sortie $driver_log)." | tee -a "$log" >&2
  exit 1
fi
{ echo "== Intégration des formes simples et des formes composées"; shown_texts "$driver_log"; echo; } >> "$log"
# "N ajouts, avec N interprétations, à partir de Npropositions", "N ambigus dont N apports",
# "N non-ambigus dont N apports": the integration commands' own texts, told again in one line.
simple=$(shown_texts "$driver_log" | sed -nE 's/^([0-9]+) ajouts, avec ([0-9]+) interpr.*tations, .* de ([0-9]+) ?propositions$/\1 \2 \3/p' | tail -1)
amb=$(shown_texts "$driver_log" | sed -nE 's/^([0-9]+) ambigus dont ([0-9]+) apports$/\2/p' | tail -1)
namb=$(shown_texts "$driver_log" | sed -nE 's/^([0-9]+) non-ambigus dont ([0-9]+) apports$/\2/p' | tail -1)
read -r added readings proposals <<< "${simple:-? ? ?}"
echo "Intégration : $(grouped "$added") formes ajoutées avec $(grouped "$readings") interprétations, à partir de" \
  "$(grouped "$proposals") propositions ; $(grouped "${amb:-?}") composés ambigus et $(grouped "${namb:-?}") non" \
  "ambigus ajoutés ($(step_seconds) s)."

# The dictionaries are filled: every folder holds lines, and a few well-known entries are found.
for folder in dico/sorven dico/comp/amb dico/comp/namb; do
  if [ -z "$(find "$work/$folder" -type f -size +0 -print -quit)" ]; then
    echo "Intégration incomplète : $folder est vide." | tee -a "$log" >&2
    exit 1
  fi
done
check_entry() {  # FILE BEGINNING: a line of FILE begins so (given in UTF-8, the file in Windows-1252)
  local beginning
  beginning=$(printf '%s' "$2" | iconv -f UTF-8 -t CP1252)
  if ! LC_ALL=C awk -v b="$beginning" 'index($0, b) == 1 { found = 1; exit } END { exit !found }' "$work/$1"; then
    echo "Intégration incomplète : aucune ligne « $2 » dans $1." | tee -a "$log" >&2
    exit 1
  fi
}
check_entry dico/sorven/8m.txt "mangeons,"
check_entry dico/sorven/6b.txt "belles,"
check_entry dico/comp/namb/3p.txt "pomme de terre,"
# The remarks on the contributions (one or more a line, some 50 MB) are a trace of the build: the last
# built folder's stay in the build folder, their counts go to the log. The backup of the empty buckets
# that the integration made first holds nothing worth keeping.
remarks="$staging/apports_remarques.txt"
cat "$work"/dico/apports_remarques_*.txt > "$remarks"
rm -f "$work"/dico/apports_remarques_*.txt
{
  echo "== Remarques de l'intégration des formes simples (le dernier dossier construit les laisse dans $remarks_kept)"
  LC_ALL=C awk -F '\t' 'NF > 1 { n[$2]++ } END { for (k in n) print "  " k "\t" n[k] }' "$remarks" | sort
  echo
} >> "$log"
find "$work/dico" -maxdepth 1 -type d -name 'sorven_[0-9]*' -exec rm -rf {} +
# So do the backups of the empty compound halves and of the empty list of components.
find "$work/dico/comp/svg" -maxdepth 1 -type d \( -name 'amb_[0-9]*' -o -name 'namb_[0-9]*' \) -exec rm -rf {} +
rmdir "$work/dico/comp/svg" 2>/dev/null || true
rm -f "$work"/utilitaires/COMPOSANTS_[0-9]*.txt
# The lines the integrations refused because the dictionaries' loaders would refuse them (each with the
# loader's message) are a trace of the build too: counted in the log, where the first ones are shown,
# and kept in the build folder beside the remarks.
refused="$staging/lignes_refusees.txt"
: > "$refused"
for file in "$work/dico/LIGNES_REFUSEES.txt" "$work/dico/comp/LIGNES_REFUSEES.txt"; do
  [ ! -e "$file" ] || { cat "$file" >> "$refused"; rm -f "$file"; }
done
refused_count=$(grep -c . "$refused" || true)
{
  echo "== Lignes refusées par le contrôle des dictionnaires : $refused_count (le dernier dossier construit les laisse dans $refused_kept)"
  head -n 20 "$refused"
  echo
} >> "$log"
[ "$refused_count" = 0 ] || echo "Intégration : $(grouped "$refused_count") lignes refusées (journal : $target_log)."

step "Table des accents"
"$python" "$repo/resources/derive_accents.py" "$work"
echo "Table des accents : $(grouped "$(cat "$work"/dico/sorven_accents/*.txt | grep -c . || true)") formes sans leurs" \
  "accents ($(step_seconds) s)."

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
driver_log="$staging/filtrage.log"
{
  echo "drive c $(vds_word "$drive_root")"
  echo "start"
  echo "menu Form1 smn_svn"
  echo "file $(vds_word "$staging/FILTRAGE_ELTEC_FRA.txt")"
  echo "menu Form2 smn_fpc"
} > "$script"
step "Filtrage du dictionnaire par le corpus ELTeC-fra"
if ! with_ticks "filtrage en cours" "$driver_log" "$driver" "$script" || ! grep -q "^MESSAGE: Termin" "$driver_log"; then
  echo "Le filtrage a échoué (script $script, sortie $driver_log)." | tee -a "$log" >&2
  exit 1
fi
{ echo "== Filtrage du dictionnaire par le corpus ELTeC-fra"; grep '^MESSAGE:' "$driver_log"; echo; } >> "$log"
check_entry dico/FILTRAGE/5p.txt "pomme"$'\t'
if ! grep -rq $'\t''[1-9]' "$work/dico/FILTRAGE"; then
  echo "Filtrage incomplet : aucune forme n'a de fréquence." | tee -a "$log" >&2
  exit 1
fi
# The backup of the empty filtering buckets that build_folder.py laid out holds nothing worth keeping.
find "$work/dico" -maxdepth 1 -type d -name 'FILTRAGE_[0-9]*' -exec rm -rf {} +
weighted=$(cat "$work"/dico/FILTRAGE/*.txt | grep -c $'\t''[1-9]' || true)
echo "Filtrage : $(grouped "$weighted") formes pesées par leur fréquence dans les romans ($(step_seconds) s)."
# -----------------------------------------------------------------------------------------------------

# Two runs may end together: the second one's folder takes the first one's place whole, never inside it.
exec 9< "$parent"
flock 9
if [ -e "$target" ]; then
  old=$(mktemp -d "$parent/.kelmo_res.old.XXXXXX")
  mv -T "$target" "$old/kelmo_res"
  mv -T "$work" "$target"
  rm -rf "$old"
else
  mv -T "$work" "$target"
fi
mv -f "$remarks" "$remarks_kept"
mv -f "$refused" "$refused_kept"
flock -u 9
built=1

elapsed=$(( $(date +%s) - started ))
echo "Fin : $(date '+%d/%m/%Y %H:%M:%S') ($elapsed s)" >> "$log"
echo "Dossier de ressources prêt : $target (${elapsed} s)."
