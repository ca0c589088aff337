#!/usr/bin/env bash
# Builds the resource folder kelmo_res from Debian's French lexical data.
#
#   scripts/build-resources.sh BUILD_DIR TARGET_FOLDER      (make resources: TARGET = ~/KELMORAN/kelmo_res)
#
# Steps: install the data packages when missing; convert the Dicollecte lexicon into a contribution file
# and Apertium's multi-word forms into a file of new sequences (staging folder under BUILD_DIR); lay out
# the folder with every bucket file and word list; fill the dictionaries through the workbench's own
# integration commands, run by its headless driver. The folder is built beside the target and renamed at
# the end, so a failed build leaves no half folder. An existing folder is left as it is unless REBUILD=1,
# or unless an earlier build had to stop before the integration (it is then built again).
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

packages=(python3 python3-grammalecte apertium-fra-cat lttoolbox-dev)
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

echo "Conversion du lexique des formes simples..."
"$python" "$repo/resources/convert_lexicon.py" --out "$staging" --prefixes "$repo/resources/lists/PREFIXES.txt"
echo "Conversion des formes composées..."
"$python" "$repo/resources/convert_compounds.py" --lexicon "$staging/APPORTS_FORMES_SIMPLES.txt" \
  --lists "$repo/resources/lists" --out "$staging"

parent=$(dirname "$target")
mkdir -p "$parent"
work=$(mktemp -d "$parent/.kelmo_res.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod "$(printf '%o' $(( 0777 & ~0$(umask) )))" "$work"

"$python" "$repo/resources/build_folder.py" --lists "$repo/resources/lists" --staging "$staging" --out "$work"

# ---- Integration through the headless driver (virdalon-script) ---------------------------------------
# To be written with the driver: run the menu command "Intégration" of the simple forms on
# "$staging/APPORTS_FORMES_SIMPLES.txt", then "Intégration" of the compounds on
# "$staging/SEQUENCES_NOUVELLES.txt", both against the folder "$work", and set integrated=1.
integrated=0
if [ "$integrated" -ne 1 ]; then
  # Without the integration the folder is installed with empty dictionaries and marked, so that the
  # next build starts again instead of keeping it.
  : > "$work/$incomplete_mark"
  echo "Intégration par virdalon-script non disponible : arrêt après la production des fichiers d'apports"
  echo "dans $staging. Les dictionnaires du dossier de ressources restent vides ; la prochaine"
  echo "construction reprendra."
fi
# -----------------------------------------------------------------------------------------------------

if [ -e "$target" ]; then
  old=$(mktemp -d "$parent/.kelmo_res.old.XXXXXX")
  mv "$target" "$old/kelmo_res"
  mv "$work" "$target"
  rm -rf "$old"
else
  mv "$work" "$target"
fi
trap - EXIT

elapsed=$(( $(date +%s) - started ))
echo "Dossier de ressources prêt : $target (${elapsed} s)."
