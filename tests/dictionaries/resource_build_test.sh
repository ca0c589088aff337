#!/usr/bin/env bash
# Builds a resource folder with scripts/build-resources.sh from a slice of the lexical data, into a
# temporary HOME, and checks what the integration commands wrote into it.
#   resource_build_test.sh BUILD_DIR SCRATCH
set -euo pipefail
build_dir=$(cd "$1" && pwd)
scratch=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/build/app/virdalon_script" "$scratch/no_driver"
export HOME="$scratch/home"
target="$HOME/KELMORAN/kelmo_res"
# A build folder of its own, so that the staging files stay in the scratch folder. Its driver is the real one,
# except that the first integration waits at the gate until the gate opens (see the two runs below).
gate="$scratch/gate"
mkdir -p "$gate"
cat > "$scratch/build/app/virdalon_script/virdalon-script" <<DRIVER
#!/usr/bin/env bash
if mkdir "$gate/held" 2> /dev/null; then
  until [ -e "$gate/open" ]; do sleep 0.2; done
fi
exec "$build_dir/app/virdalon_script/virdalon-script" "\$@"
DRIVER
chmod +x "$scratch/build/app/virdalon_script/virdalon-script"

fail() { echo "FAILED: $*" >&2; exit 1; }

# Without the driver the build stops before it converts anything.
if bash "$repo/scripts/build-resources.sh" "$scratch/no_driver" "$target" > "$scratch/no_driver.log" 2>&1; then
  fail "a build without virdalon-script succeeded"
fi
grep -q "virdalon-script introuvable" "$scratch/no_driver.log" || fail "no message about the missing driver"
[ ! -e "$target" ] || fail "a build without virdalon-script left a folder"

printf '%s\n' manger beau pomme en fait > "$scratch/lemmas.txt"
printf '%s\n' "pomme de terre" "en fait" > "$scratch/compounds.txt"

# A run that fails keeps its staging files and says so in its log beside the target, and leaves no folder.
if LEXICON_LEMMAS="$scratch/no_such_file.txt" bash "$repo/scripts/build-resources.sh" "$scratch/build" "$target" \
     > "$scratch/failed.log" 2>&1; then
  fail "a build over a missing lemma file succeeded"
fi
[ ! -e "$target" ] || fail "a failed build left a folder"
grep -q "^Échec de la construction ; fichiers intermédiaires gardés dans $scratch/build/resources-staging/run-" \
  "$target.log" || fail "the log of a failed build does not say where its files are"
rm -rf "$scratch/build/resources-staging" "$target.log"

# Two runs at once over one build folder, for two users: each works in its own staging folder. The first
# waits at its integration, when it still needs its staging files, until the second has begun its own.
other="$scratch/home2/KELMORAN/kelmo_res"
mkdir -p "$scratch/home2"
LEXICON_LEMMAS="$scratch/lemmas.txt" COMPOUND_LEMMAS="$scratch/compounds.txt" \
  bash "$repo/scripts/build-resources.sh" "$scratch/build" "$target" > "$scratch/build.log" 2>&1 &
first=$!
until [ -e "$gate/held" ] || ! kill -0 "$first" 2> /dev/null; do sleep 0.2; done
HOME="$scratch/home2" LEXICON_LEMMAS="$scratch/lemmas.txt" COMPOUND_LEMMAS="$scratch/compounds.txt" \
  bash "$repo/scripts/build-resources.sh" "$scratch/build" "$other" > "$scratch/build2.log" 2>&1 &
second=$!
until grep -q "^Conversion du lexique" "$scratch/build2.log" || ! kill -0 "$second" 2> /dev/null; do sleep 0.2; done
touch "$gate/open"
wait "$first" || { cat "$scratch/build.log" >&2; fail "the build failed"; }
wait "$second" || { cat "$scratch/build2.log" >&2; fail "the build run beside it failed"; }
diff -r "$target" "$other" > /dev/null || fail "two runs at once built different folders"
[ -z "$(find "$scratch/build/resources-staging" -mindepth 1 -type d -print -quit)" ] ||
  fail "a finished run left its staging folder"

[ -d "$target" ] || fail "no resource folder"
[ -z "$(find "$HOME/KELMORAN" -maxdepth 1 -name '.kelmo_res.*' -print -quit)" ] || fail "a work folder was left"
[ ! -e "$target/.ressources-incompletes" ] || fail "the folder is marked incomplete"

# Lines as the integration writes them: Windows-1252, CR LF.
has_line() {  # FILE LINE (UTF-8)
  local line
  line=$(printf '%s\r' "$2" | iconv -f UTF-8 -t CP1252)
  LC_ALL=C grep -a -q -x -F -- "$line" "$target/$1" || fail "$1 lacks the line \"$2\""
}
has_line dico/sorven/8m.txt "mangeons,3r.V:4n"
has_line dico/sorven/6b.txt "belles,4au.R:fp"
has_line dico/sorven/5p.txt "pomme,.SF:s"
has_line dico/comp/namb/3p.txt "pomme de terre,pomme_de_terre.SF:s"
has_line dico/comp/amb/2e.txt "en fait,en_fait.A"
# The words of the compounds that the sliced lexicon lacks, in bucket order.
[ "$(cat "$target/utilitaires/COMPOSANTS.txt")" = "$(printf 'de\r\nterre\r')" ] ||
  fail "COMPOSANTS.txt holds $(od -c "$target/utilitaires/COMPOSANTS.txt" | head -5)"
# Every bucket file is there, and the remarks stayed in the build folder.
[ "$(find "$target/dico/sorven" -name '*.txt' | wc -l)" -ge 300 ] || fail "bucket files missing"
[ "$(find "$target/dico/comp/amb" "$target/dico/comp/namb" -name '*.txt' | wc -l)" -eq 280 ] || fail "compound buckets"
[ -s "$scratch/build/resources-staging/apports_remarques.txt" ] || fail "no remarks file in the build folder"
[ -z "$(find "$target/dico" -maxdepth 1 -name 'sorven_[0-9]*' -print -quit)" ] || fail "the empty backup was kept"
# The screen has one line of figures a step, the counts set apart from their words; the log the details.
grep -q "^Intégration : [0-9 ]* formes ajoutées avec [0-9 ]* interprétations, à partir de [0-9 ]* propositions ;" \
  "$scratch/build.log" || fail "no integration counts in the build's output"
grep -q "^Formes simples : [0-9 ]* lignes d'apports" "$scratch/build.log" || fail "no conversion figures on the screen"
! grep -q "Par catégorie" "$scratch/build.log" || fail "the detailed figures went to the screen"
grep -q "^Par catégorie :" "$target.log" || fail "the detailed figures are not in the log"
grep -q "^Dossier de ressources prêt : $target" "$scratch/build.log" || fail "no final line"
# The filtering buckets weigh the dictionary's forms by their use in ELTeC-fra.
pomme=$(LC_ALL=C grep -a '^pomme'$'\t' "$target/dico/FILTRAGE/5p.txt" | tr -d '\r' | cut -f2)
[ "${pomme:-0}" -gt 0 ] || fail "pomme has no frequency in dico/FILTRAGE/5p.txt"
[ -z "$(find "$target/dico" -maxdepth 1 -name 'FILTRAGE_[0-9]*' -print -quit)" ] || fail "the empty filtering backup was kept"
echo "resource build on a slice: ok"
