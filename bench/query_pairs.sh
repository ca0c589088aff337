#!/usr/bin/env bash
# Frequent queries paired with a rare form, one process a query (query_bench --one: the index opened,
# then the one query, the three outputs unticked), A B A B ... so that a drift of the shared machine
# weighs on both alike. For each query: the medians of the process's CPU time and peak memory, and of
# the ratios pair by pair against the rare form.
#
#   bench/query_pairs.sh BUILD_DIR CORPUS_FOLDER [RUNS]
#
# CORPUS_FOLDER holds REPERTOIRE.txt and its exploration index (REPERTOIRE_VRDN_INDEX), which is read
# only. RUNS: pairs a query (5).
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR CORPUS_FOLDER [RUNS]" >&2
  exit 2
fi
bench="$1/bench/query_bench"
# The processes start as `make run` starts the workbench: glibc's heaps on huge pages where the user set
# no tunable of their own (the allocator's settings decide how much fresh memory a query's results fault).
if [ -z "${GLIBC_TUNABLES:-}" ]; then
  export GLIBC_TUNABLES=glibc.malloc.hugetlb=1 VIRDALON_HUGE_PAGES=1
fi
corpus=$2
runs=${3:-5}
rare=(0 maison)
queries=("2|\$DFS \$SF" "2|\$SF de" "2|\$V " "2|\$s ")

# One query: "cpu_ms peak_mib occurrences".
one() {
  "$bench" --one "$corpus" "$1" "$2" |
    sed -n 's/^\([0-9]*\) occurrences; .*process \([0-9.]*\) ms CPU, peak \([0-9.]*\) MiB.*/\2 \3 \1/p'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); GLIBC_TUNABLES=$GLIBC_TUNABLES"
printf '%-14s %12s %12s %10s %10s %12s\n' query occurrences "CPU ms" "peak MiB" "CPU ratio" "peak ratio"
for entry in "${queries[@]}"; do
  mode=${entry%%|*}
  text=${entry#*|}
  rows=$(
    for _ in $(seq "$runs"); do
      read -r ca pa _ < <(one "${rare[@]}")
      read -r cb pb nb < <(one "$mode" "$text")
      echo "$cb $pb $nb $(awk -v a="$ca" -v b="$cb" 'BEGIN { print b / a }') $(awk -v a="$pa" -v b="$pb" 'BEGIN { print b / a }')"
    done
  )
  printf '%-14s %12s %12s %10s %10.2f %12.2f\n' "$text" "$(cut -d' ' -f3 <<<"$rows" | head -1)" \
    "$(cut -d' ' -f1 <<<"$rows" | median)" "$(cut -d' ' -f2 <<<"$rows" | median)" \
    "$(cut -d' ' -f4 <<<"$rows" | median)" "$(cut -d' ' -f5 <<<"$rows" | median)"
done
