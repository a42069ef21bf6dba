#!/bin/sh
# Kills the player-file writer (crash_writer) with SIGKILL at random moments
# while it rewrites every kind of player file (settings, config, high scores,
# profile, completion record, layout, the three saved games) in a per-user
# folder, then checks that every file is a whole version, old or new, never
# torn or empty, through the game's own readers.
#
# Every START_EVERY kills, and after the last, the game itself (the test
# build, whose report file says when the title is up) starts over a copy of
# the folder as it was left, temporaries and all, on an X server of its own:
# it must reach the title, remove the temporaries, and end cleanly when asked
# to quit (exit status 0, "goodexit.dat", no error log, no sanitizer report).
#   usage: crash_safety.sh BUILD_DIR [KILLS] [START_EVERY]
set -u
build=$(cd "${1:?build folder}" && pwd)
kills=${2:-1000}
every=${3:-50}
writer="$build/crash_writer"
game="$build/tarnwick"
[ -x "$writer" ] || { echo "missing $writer"; exit 2; }
[ -x "$game" ] || { echo "missing $game"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d /tmp/tarnwick-crash-XXXXXX)
xvfb=""
gamepid=""
cleanup() {
  [ -z "$gamepid" ] || kill -KILL "$gamepid" 2>/dev/null
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
user="$dir/writer"
mkdir -p "$user"
# The browser a first run asks for is never started.
mkdir -p "$dir/bin"
printf '#!/bin/sh\nexit 0\n' >"$dir/bin/xdg-open"
chmod 700 "$dir/bin/xdg-open"

now_ms() { date +%s%3N; }

# Polls (every 20 ms, up to the limit in ms) until the command succeeds.
wait_until() {
  limit=$(($(now_ms) + $1))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$limit" ] || return 1
    sleep 0.02
  done
}

title_reported() { grep -q "^screen	title" "$startuser/testreport.txt" 2>/dev/null; }
title_shown() { sed -n '/^screen	title/,$p' "$startuser/testreport.txt" 2>/dev/null | grep -q "^fade-done	in"; }
game_gone() { ! kill -0 "$gamepid" 2>/dev/null; }
display_ready() { [ -s "$dir/display" ]; }

starts=0
started_ok=0
start_removed=0
# Starts the game over a copy of the writer's folder; 0 when it reached the
# title and ended cleanly.
start_game() {
  starts=$((starts + 1))
  home="$dir/start$starts"
  startuser="$home/.local/share/Quillmere Games/Tarnwick"
  mkdir -p "$(dirname "$startuser")"
  cp -a "$user" "$startuser"
  left=$(find "$startuser" -name '.*.tmp*' | wc -l)
  : >"$dir/display"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$dir/display" >/dev/null 2>&1 &
  xvfb=$!
  if ! wait_until 10000 display_ready; then
    echo "start $starts: no X server"
    return 1
  fi
  (
    cd "$home" || exit 126
    export HOME="$home" DISPLAY=":$(cat "$dir/display")" ALSOFT_DRIVERS=null PATH="$dir/bin:$PATH"
    export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0:use_tls=0"
    unset XDG_DATA_HOME
    exec "$game"
  ) >"$home/game.log" 2>&1 &
  gamepid=$!
  why=""
  if ! wait_until 120000 title_shown; then
    why="never reached the title"
  else
    kill -TERM "$gamepid"
    wait_until 30000 game_gone || why="did not end after SIGTERM"
  fi
  if [ -n "$why" ]; then
    kill -KILL "$gamepid" 2>/dev/null
    wait "$gamepid" 2>/dev/null
    status=-1
  else
    wait "$gamepid"
    status=$?
  fi
  gamepid=""
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
  [ -n "$why" ] || [ "$status" -eq 0 ] || why="exit status $status"
  [ -n "$why" ] || [ -e "$startuser/goodexit.dat" ] || why="no goodexit.dat"
  [ -n "$why" ] || [ ! -e "$startuser/ErrorLog.txt" ] || why="error log: $(cat "$startuser/ErrorLog.txt")"
  [ -n "$why" ] || ! grep -q 'Sanitizer\|runtime error:' "$home/game.log" || why="sanitizer report"
  [ -n "$why" ] || [ "$(find "$startuser" -name '.*.tmp*' | wc -l)" -eq 0 ] || why="temporary files left"
  if [ -n "$why" ]; then
    echo "start $starts: $why (log kept in $home/game.log)"
    cp "$home/game.log" "/tmp/tarnwick-crash-start$starts.log" 2>/dev/null
    rm -rf "$home"
    return 1
  fi
  start_removed=$((start_removed + left))
  started_ok=$((started_ok + 1))
  rm -rf "$home"
  return 0
}

export ASAN_OPTIONS=detect_leaks=0
bad=0
removed=0
failed_starts=0
i=0
while [ $i -lt "$kills" ]; do
  "$writer" write "$user" >/dev/null 2>&1 &
  pid=$!
  # 20 to 219 ms after the start: any moment of any file's write.
  sleep "$(printf '0.%03d' $(( $(od -An -N2 -tu2 /dev/urandom) % 200 + 20 )))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  i=$((i + 1))
  # The game starts over the files as the kill left them, before the check
  # removes the temporaries.
  if [ $((i % every)) -eq 0 ] || [ $i -eq "$kills" ]; then
    start_game || failed_starts=$((failed_starts + 1))
  fi
  if ! out=$("$writer" check "$user" 2>&1); then
    bad=$((bad + 1))
    echo "kill $i: $out" | grep BAD
  fi
  n=$(echo "$out" | sed -n 's/^removed \([0-9]*\).*/\1/p')
  removed=$((removed + ${n:-0}))
done
echo "crash-safety: $kills kills, $bad with a bad file, $removed stale temporary files removed by the check"
echo "crash-safety: $starts starts of the game, $started_ok reached the title and ended cleanly," \
  "$start_removed stale temporary files removed by them"
[ $bad -eq 0 ] && [ $failed_starts -eq 0 ]
