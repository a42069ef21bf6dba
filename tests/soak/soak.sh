#!/bin/bash
# Random input soak: starts the sanitizer build of the game under its own
# Xvfb and sends random keys, typed text, clicks, drags and wheel turns all
# over the window, so that every screen the clicks reach and every game gets
# them. The game is started again whenever the input quits it. Fails on a
# crash or a sanitizer report; prints the memory at the end of the first
# minute and at the end.
#   usage: soak.sh BUILD_DIR [INPUTS] [MAX_SECONDS]
set -u
build=$(cd "${1:?build folder}" && pwd)
inputs=${2:-10000}
max_seconds=${3:-0}
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/tarnwick-soak-XXXXXX)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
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

starts=0
log="$work/game.log"
start_game() {
  (cd "$work/game" && HOME="$work/home" PATH="$work/bin:$PATH" ALSOFT_DRIVERS=null \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    exec ./tarnwick >>"$log" 2>&1) &
  game=$!
  starts=$((starts + 1))
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --pid "$game" --onlyvisible 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
  done
}

rss() { awk '/VmRSS/ {print $2}' "/proc/$game/status" 2>/dev/null || echo 0; }

keys=(Return Escape space Tab Up Down Left Right BackSpace Delete Home End F1 p n u h a z 1 9 ctrl+z)
start_game
began=$(date +%s)
first_minute=""
sent=0
while [ $sent -lt "$inputs" ]; do
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    status=$?
    if [ $status -ne 0 ]; then echo "the game ended with status $status"; break; fi
    start_game
  fi
  [ -n "$window" ] || { echo "no window"; break; }
  # A batch of 20 inputs in one xdotool call.
  cmd=()
  for _ in $(seq 20); do
    x=$((RANDOM % 800)); y=$((RANDOM % 600))
    case $((RANDOM % 10)) in
      0|1|2|3) cmd+=(mousemove --window "$window" $x $y click 1) ;;
      4) cmd+=(mousemove --window "$window" $x $y click --repeat 2 1) ;;
      5) cmd+=(mousemove --window "$window" $x $y mousedown 1 mousemove --window "$window" $(((x + RANDOM % 200) % 800)) $(((y + RANDOM % 200) % 600)) mouseup 1) ;;
      6) cmd+=(mousemove --window "$window" $x $y click $((4 + RANDOM % 2))) ;;
      7|8) cmd+=(key --window "$window" "${keys[$((RANDOM % ${#keys[@]}))]}") ;;
      9) cmd+=(type --window "$window" "$(head -c 6 /dev/urandom | base64 | tr -dc 'a-zA-Z0-9' | head -c 5)") ;;
    esac
  done
  xdotool "${cmd[@]}" >/dev/null 2>&1
  sent=$((sent + 20))
  if [ "$max_seconds" -gt 0 ] && [ $(($(date +%s) - began)) -ge "$max_seconds" ]; then break; fi
  if [ -z "$first_minute" ] && [ $(($(date +%s) - began)) -ge 60 ]; then first_minute=$(rss); fi
done
last=$(rss)
kill -TERM "$game" 2>/dev/null
wait "$game" 2>/dev/null
game=""
reports=$(grep -c -E 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$log" || true)
echo "soak: $sent inputs in $(($(date +%s) - began)) s, $starts starts, $reports sanitizer reports," \
  "memory ${first_minute:-n/a} kB after the first minute, $last kB at the end"
[ "$reports" -eq 0 ] || { grep -B2 -A20 -E 'ERROR: AddressSanitizer|runtime error:' "$log" | head -60; exit 1; }
