#!/bin/bash
# Runs every fuzz target of a TARNWICK_FUZZ build for SECONDS each, from the
# kept corpus (new inputs go to BUILD/fuzz-work/NAME, findings to
# BUILD/fuzz-findings/, each target's log to BUILD/fuzz-work/NAME.log), at most
# FUZZ_JOBS targets at a time (default 1), and prints one line per target:
# runs, coverage (edges and features reached, from libFuzzer's last status
# line), the corpus before and after, and findings. Add an input worth keeping
# to corpus/NAME (minimised first: fuzz_NAME -merge=1 NEW_DIR CANDIDATES).
# The targets are the corpus folders' names and the three games' players of
# saved games (savedgame_klondike, savedgame_matching, savedgame_tripeaks)
# unless given; those start from the saved games' corpus and find the card
# art in their own build folder (TARNWICK_BUILD_DIR names another).
#   usage: run_fuzz.sh BUILD_DIR [SECONDS] [TARGET...]
set -u
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-600}
shift 2 2>/dev/null || shift $#
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-$(ls "$here"/corpus) savedgame_klondike savedgame_matching savedgame_tripeaks}
jobs=${FUZZ_JOBS:-1}
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0:use_tls=0
export ALSOFT_DRIVERS=null
findings="$build/fuzz-findings"
mkdir -p "$findings"

# Fuzzes one target and writes its figures to BUILD/fuzz-work/NAME.result.
run_one() {
  local name=$1
  local work="$build/fuzz-work/$name"
  local log="$build/fuzz-work/$name.log"
  local seeds="$here/corpus/$name"
  # A target without a corpus of its own (fuzz_savedgame_klondike, ...)
  # starts from the saved games.
  [ -d "$seeds" ] || seeds="$here/corpus/${name%%_*}"
  mkdir -p "$work"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work" "$seeds" >"$log" 2>&1
  local runs cov ft before after found
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n1)
  cov=$(grep -o ' cov: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*')
  ft=$(grep -o ' ft: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*')
  before=$(grep -o 'INITED.* corp: [0-9]*' "$log" | head -n1 | grep -o '[0-9]*$')
  after=$(grep -o ' corp: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$')
  found=$(ls "$findings" | grep -c "^$name-" || true)
  printf '%-16s %10s %6s %6s %6s %6s %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${before:-?}" \
    "${after:-?}" "$found" >"$build/fuzz-work/$name.result"
}

for name in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$name" &
done
wait

status=0
printf '%-16s %10s %6s %6s %6s %6s %s\n' target runs cov ft corpus after findings
for name in $targets; do
  cat "$build/fuzz-work/$name.result"
  [ "$(awk '{print $7}' "$build/fuzz-work/$name.result")" = 0 ] || status=1
done
exit $status
