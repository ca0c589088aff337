#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]: runs each fuzz target of a -DVIRDALON_FUZZ=ON build for
# SECONDS (default 60), one after the other, each over its own working corpus BUILD_DIR/fuzz-corpus/<target>
# started from the seeds of fuzz/seeds/<target>. A crash or broken check is saved under
# BUILD_DIR/fuzz-crashes/<target>/; the script then fails. No target named: all of them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-60}
shift $(( $# > 1 ? 2 : 1 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n '/set(VD_FUZZ_TARGETS/,/)/p' "$here/targets.cmake" | grep -o '^  [a-z0-9_]*' | tr -d ' ')
fi
failed=()
for t in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$t"
  [ -x "$program" ] || { echo "missing $program (configure with -DVIRDALON_FUZZ=ON and build it)"; exit 2; }
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-crashes/$t"
  echo "== $t ($seconds s)"
  log="$build/fuzz-crashes/$t.log"
  "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/fuzz-crashes/$t/" \
    "$build/fuzz-corpus/$t" "$here/seeds/$t" > "$log" 2>&1
  status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY|fuzz check failed)' "$log"
  [ $status -eq 0 ] || { failed+=("$t"); echo "   failed, see $log"; }
done
[ ${#failed[@]} -eq 0 ] && { echo "no crash"; exit 0; }
echo "crashed: ${failed[*]} (inputs in $build/fuzz-crashes/)"
exit 1
