#!/bin/bash
# Runs r_crosscheck.vds on a copy of the cross-check fixtures, then r_crosscheck.R on what it wrote.
# Exits 77 (skipped) when Rscript is absent.
set -euo pipefail
program=$1 here=$2 fixtures=$3 work=$4
command -v Rscript >/dev/null || { echo "Rscript absent: cross-check skipped"; exit 77; }
rm -rf "$work"
mkdir -p "$work/c/KELMORAN/kelmo_res" "$work/d"
cp -r "$fixtures/croisement" "$work/d/"
cp "$here/r_crosscheck.vds" "$work/"
(cd "$work" && "$program" r_crosscheck.vds >/dev/null)
Rscript "$here/r_crosscheck.R" "$work/d/croisement"
