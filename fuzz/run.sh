#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]: runs each fuzz target of a -DVIRDALON_FUZZ=ON build for
# SECONDS (default 60), each over its own working corpus BUILD_DIR/fuzz-corpus/<target> started from the
# seeds of fuzz/seeds/<target>; FUZZ_JOBS=N (default 1) runs N targets at a time. A crash or broken check
# is saved under BUILD_DIR/fuzz-crashes/<target>/; the script then fails. No target named: all of them.
# Each target's line gives its runs, coverage (cov: edges, ft: features) and working corpus size.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-60}
shift $(( $# > 1 ? 2 : 1 ))
targets=("$@")
jobs=${FUZZ_JOBS:-1}
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n '/set(VD_FUZZ_TARGETS/,/)/p' "$here/targets.cmake" | grep -o '^  [a-z0-9_]*' | tr -d ' ')
fi
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "missing $build/fuzz/fuzz_$t (configure with -DVIRDALON_FUZZ=ON and build it)"; exit 2; }
done

# One target: its log in BUILD_DIR/fuzz-crashes/<target>.log, its exit status in <target>.status.
run_one() {
  local t=$1 log="$build/fuzz-crashes/$1.log"
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-crashes/$t"
  # An input that takes 30 s is a finding too.
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$build/fuzz-crashes/$t/" \
    "$build/fuzz-corpus/$t" "$here/seeds/$t" > "$log" 2>&1
  echo $? > "$build/fuzz-crashes/$t.status"
}

mkdir -p "$build/fuzz-crashes"
running=0
for t in "${targets[@]}"; do
  echo "== $t ($seconds s)"
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=()
for t in "${targets[@]}"; do
  log="$build/fuzz-crashes/$t.log"
  runs=$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<< "$done_line")
  ft=$(grep -o 'ft: [0-9]*' <<< "$done_line")
  corp=$(grep -o 'corp: [0-9]*' <<< "$done_line")
  printf '%-26s runs %-10s %-11s %-10s %s\n' "$t" "${runs:-?}" "${cov:-cov: ?}" "${ft:-ft: ?}" "${corp:-corp: ?}"
  grep -E '^(SUMMARY|fuzz check failed)' "$log"
  [ "$(cat "$build/fuzz-crashes/$t.status")" = 0 ] || { failed+=("$t"); echo "   failed, see $log"; }
done
[ ${#failed[@]} -eq 0 ] && { echo "no crash"; exit 0; }
echo "crashed: ${failed[*]} (inputs in $build/fuzz-crashes/)"
exit 1
