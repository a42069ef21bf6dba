#!/bin/bash
# The end-to-end tests under load, as a busy machine runs them: REPEAT rounds
# of every test whose name matches PATTERN (default "E2E"), STRESS_JOBS at a
# time (default 6), pinned to the cores STRESS_CPUS (default "0,1") with
# taskset. Each round is one ctest run with the environment of `make test`.
# Prints a table of passes and failures per test, keeps the output of every
# round (BUILD_DIR/stress-logs/round-N.log) and exits non-zero when any test
# failed in any round.
#   usage: e2e_stress.sh BUILD_DIR [REPEAT] [PATTERN]
set -u
build=$(cd "${1:?build folder}" && pwd)
repeat=${2:-5}
pattern=${3:-E2E}
jobs=${STRESS_JOBS:-6}
cpus=${STRESS_CPUS:-0,1}
src=$(cd "$(dirname "$0")/../.." && pwd)
logs="$build/stress-logs"
mkdir -p "$logs"
rm -f "$logs"/round-*.log

command -v taskset >/dev/null || { echo "taskset is missing (package util-linux)"; exit 2; }

declare -A passed failed
names=()
note() {
  local name=$1 outcome=$2
  if [ -z "${passed[$name]+x}" ]; then
    names+=("$name")
    passed[$name]=0
    failed[$name]=0
  fi
  if [ "$outcome" = pass ]; then passed[$name]=$((passed[$name] + 1)); else failed[$name]=$((failed[$name] + 1)); fi
}

started=$(date +%s)
for round in $(seq 1 "$repeat"); do
  log="$logs/round-$round.log"
  begun=$(date +%s)
  (cd "$build" &&
    ALSOFT_DRIVERS=null \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS=suppressions=$src/tests/lsan.supp:print_suppressions=0:use_tls=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    taskset -c "$cpus" ctest -R "$pattern" -j "$jobs" --output-on-failure) >"$log" 2>&1
  # "  3/25 Test  #7: StartupE2E.Name ......   Passed   41.20 sec"
  # "  4/25 Test  #9: TableE2E.Name ......***Failed   80.11 sec" (or ***Timeout, Exception, ...)
  while read -r name outcome; do
    note "$name" "$outcome"
  done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*(\*\*\*)? *([A-Za-z]+).*/\1 \3/p' "$log" |
             sed -E 's/ Passed$/ pass/; / pass$/!s/ [A-Za-z]+$/ fail/')
  summary=$(grep -E "tests passed|tests failed" "$log" | tail -1)
  echo "round $round of $repeat: $((($(date +%s) - begun))) s; ${summary:-no ctest summary, see $log}"
done

echo
printf '%-100s %6s %6s\n' "test (pinned to cores $cpus, $jobs at a time)" passed failed
bad=0
for name in "${names[@]}"; do
  printf '%-100s %6d %6d\n' "$name" "${passed[$name]}" "${failed[$name]}"
  [ "${failed[$name]}" -eq 0 ] || bad=1
done
echo "$repeat rounds in $(($(date +%s) - started)) s; logs in $logs"
[ ${#names[@]} -gt 0 ] || { echo "no test matched '$pattern' (is $build built?)"; exit 2; }
exit $bad
