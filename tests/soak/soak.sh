#!/bin/bash
# Random input soak of every screen and game: for each target the sanitizer
# build of the game is started under its own Xvfb and brought to that screen,
# and soak_driver sends it INPUTS random keys, typed text, clicks, drags and
# wheel turns at SOAK_RATE a second through the X test extension, going back
# whenever the input leaves. Fails on a crash, a sanitizer report (the leak
# check at the end included) or a live heap that grows more than
# SOAK_GROWTH_KB after the first minute (the mean of the last 20 samples, one
# a second, less the mean of the first 20 after the first minute); prints a
# line of figures per target, keeps the memory samples of each
# (BUILD_DIR/soak-logs/TARGET.memory: life, seconds, RSS kB, anonymous kB,
# live heap kB) and the game's log of a failing target.
#
# Growth is judged on the live heap, the bytes allocated and not yet freed as
# the sanitizer's allocator counts them (the test build reports them), not on
# the resident memory. The sanitizer holds freed blocks back in a quarantine,
# to catch a use after free, and the quarantine sits in the resident memory
# until it is full: filling at the pace the game frees, it could pass for a
# leak of up to its size, and a leak smaller than the room left in it would
# hide in the figure that was expected to grow anyway. A block in the
# quarantine is not live, and a leaked block stays live, so the live heap
# counts the game's own use whatever the quarantine's size or fill. Blocks
# nothing points to any more are reported by the leak check at the end.
#   usage: soak.sh BUILD_DIR [INPUTS] [TARGET...]
#   SOAK_SEED (default: the time) replays a run: each target's seed is
#   SOAK_SEED plus its place in the list of all targets.
set -u
build=$(cd "${1:?build folder}" && pwd)
inputs=${2:-10000}
shift $(( $# >= 2 ? 2 : $# ))
all=(title play options help highscore matching-select tripeaks-select klondike matching tripeaks editor)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
rate=${SOAK_RATE:-100}
seed=${SOAK_SEED:-$(date +%s)}
growth=${SOAK_GROWTH_KB:-16384}
settle=${SOAK_SETTLE_SECONDS:-60}
src=$(cd "$(dirname "$0")/../.." && pwd)
driver="$build/soak_driver"
[ -x "$driver" ] || { echo "no $driver (make soak builds it)"; exit 2; }
work=$(mktemp -d /tmp/tarnwick-soak-XXXXXX)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/game/data" "$work/home" "$work/bin"
cp "$build/tarnwick" "$work/game/"
for entry in "$build"/data/*; do ln -s "$entry" "$work/game/data/"; done
[ -d "$build/layouts" ] && ln -s "$build/layouts" "$work/game/layouts"
# A web link clicked opens nothing.
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 20 number <&3 || { echo "no Xvfb"; exit 2; }
export DISPLAY=":$number"
export PATH="$work/bin:$PATH" ALSOFT_DRIVERS=null
# The quarantine of freed blocks does not count in the growth (above); it is
# kept below the default 256 MB so that a game's resident memory stays modest
# on a shared machine.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=${SOAK_QUARANTINE_MB:-32}
export LSAN_OPTIONS=suppressions=$src/tests/lsan.supp:print_suppressions=0:use_tls=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "soak: $inputs inputs on each of ${targets[*]} at $rate a second, seed $seed"
failed=0
keep=${SOAK_LOGS:-$build/soak-logs}
rm -rf "$keep"
mkdir -p "$keep"
for target in "${targets[@]}"; do
  place=0
  for i in "${!all[@]}"; do [ "${all[$i]}" = "$target" ] && place=$i; done
  log="$work/$target.log"
  : > "$log"
  "$driver" --game "$work/game" --home "$work/home" --log "$log" --target "$target" --inputs "$inputs" \
    --rate "$rate" --seed $((seed + place)) --growth-kb "$growth" --settle-seconds "$settle" \
    --memory-trace "$keep/$target.memory" | tee -a "$keep/figures.txt"
  status=${PIPESTATUS[0]}
  if [ $status -ne 0 ]; then
    failed=1
    cp "$log" "$keep/$target.log"
    echo "  $target failed (status $status); its log: $keep/$target.log"
    grep -B2 -A20 -E 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:' "$log" | head -60
  fi
done
# One row a target: inputs, seconds in all and on the target, lives of the
# game, program ends and crashes, leaves, restarts of a walk stuck off the
# target for 90 s, sanitizer reports, the RSS and
# anonymous memory (kB) at the first minute and at the end with the anonymous
# growth (the quarantine's fill in it), and the live heap (kB) at the first
# minute and at the end with its growth, the figure judged.
{
  printf "%-16s %6s %5s %5s %3s %3s %3s %5s %5s %3s %8s %8s %8s %8s %8s %8s %8s %8s\n" target inputs secs on lives ends \
    crash leave stuck san rss1min rssend anon1min anonend anongrow heap1min heapend growth
  awk '$1 == "soak" {
    delete v
    for (i = 3; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "%-16s %6s %5s %5s %3s %3s %3s %5s %5s %3s %8s %8s %8s %8s %8s %8s %8s %8s\n", $2, v["inputs"], v["seconds"],
      v["on-target-seconds"], v["starts"], v["ends"], v["crashes"], v["leaves"], v["stuck-restarts"], v["sanitizer-reports"],
      v["rss-1min-kb"], v["rss-end-kb"], v["anon-1min-kb"], v["anon-end-kb"], v["anon-growth-kb"],
      v["heap-1min-kb"], v["heap-end-kb"], v["heap-growth-kb"]
  }' "$keep/figures.txt"
} | tee "$keep/table.txt"
exit $failed
