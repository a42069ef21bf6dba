#!/bin/sh
# Kills the player-file writer (crash_writer) with SIGKILL at random moments
# while it rewrites every kind of player file (settings, config, high scores,
# profile, completion record, layout, the three saved games), then checks that
# every file is a whole version, old or new, never torn or empty, and that
# the game's readers take all of them (as the next start does).
#   usage: crash_safety.sh BUILD_DIR [KILLS]
set -u
build=${1:?build folder}
kills=${2:-1000}
writer="$build/crash_writer"
[ -x "$writer" ] || { echo "missing $writer"; exit 2; }
dir=$(mktemp -d /tmp/tarnwick-crash-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS=detect_leaks=0
bad=0
removed=0
i=0
while [ $i -lt "$kills" ]; do
  "$writer" write "$dir" >/dev/null 2>&1 &
  pid=$!
  # 20 to 219 ms after the start: any moment of any file's write.
  sleep "$(printf '0.%03d' $(( $(od -An -N2 -tu2 /dev/urandom) % 200 + 20 )))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  if ! out=$("$writer" check "$dir" 2>&1); then
    bad=$((bad + 1))
    echo "kill $i: $out" | grep BAD
  fi
  n=$(echo "$out" | sed -n 's/^removed \([0-9]*\).*/\1/p')
  removed=$((removed + ${n:-0}))
  i=$((i + 1))
done
echo "crash-safety: $kills kills, $bad with a bad file, $removed stale temporary files removed by the next start"
[ $bad -eq 0 ]
