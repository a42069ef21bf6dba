#!/bin/sh
# Runs every fuzz target of a TARNWICK_FUZZ build for SECONDS each, from the
# kept corpus (new inputs go to BUILD/fuzz-work/NAME, findings to
# BUILD/fuzz-findings/), and prints one line per target: runs, coverage
# (edges reached) and findings. Add an input worth keeping to corpus/NAME.
#   usage: run_fuzz.sh BUILD_DIR [SECONDS] [TARGET...]
set -u
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-600}
shift 2 2>/dev/null || shift $#
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-$(ls "$here"/corpus)}
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0
export ALSOFT_DRIVERS=null
status=0
printf '%-10s %10s %8s %s\n' target runs cov findings
for name in $targets; do
  work="$build/fuzz-work/$name"
  findings="$build/fuzz-findings"
  mkdir -p "$work" "$findings"
  log="$build/fuzz-work/$name.log"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work" "$here/corpus/$name" >"$log" 2>&1
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*')
  found=$(ls "$findings" | grep -c "^$name-" || true)
  printf '%-10s %10s %8s %s\n' "$name" "${runs:-?}" "${cov:-?}" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
