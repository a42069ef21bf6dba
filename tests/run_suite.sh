#!/usr/bin/env bash
# make test's runner: every test of a build folder through CTest, as an
# ordinary user wherever one can be arranged, so that a test that passes only
# for root fails here.
#
#   tests/run_suite.sh BUILD_DIR JOBS TEST_USER
#
# Run by an ordinary user: the whole suite once, as that user (the cases that
# need root skip, saying why).
# Run by root: the whole suite first as TEST_USER, an unprivileged account
# made when it is missing (a system account with a home of its own and no
# login shell), then, as root, only the cases labelled "root" (see
# tarnwick_test in cmake/TarnwickHelpers.cmake; there must be some). For the
# first pass:
#   - the build folder is given to TEST_USER, and back after to whoever owned
#     it before. That owner is written down first in the build folder (a file
#     of root's, OWNER_RECORD below), so that the next run gives the folder
#     back to it when this one was killed outright while the user held it;
#     without that file (a run of an older runner) the folder goes back to the
#     owner of the source tree;
#   - privileges are dropped with setpriv into a clean environment (that
#     user's HOME, PATH and so on) that keeps only the variables below;
#   - the build folder lies in the source tree (as make's does), which the
#     user must be able to read. When some folder above the tree is closed to
#     the user (a clone in /root, which is 0700), the pass runs in a private
#     mount namespace where an empty file system covers the topmost such
#     folder and the tree is mounted back at its own path, so every path the
#     build holds stays as it was. Nothing outside that namespace changes.
# The exit status is 0 only when both passes pass.
# Where the first pass cannot be arranged (the account cannot be made or
# acted as, or given the build folder, as in a user namespace that maps root
# alone; the tree is closed to it, as in a clone made under umask 027 or 077;
# or a folder above the tree is closed and no mount namespace may be made, as
# for root without CAP_SYS_ADMIN in a container), one line says why and the
# whole suite runs once as root; the cases that need an ordinary user skip,
# saying why. The exit status is then CTest's.
#
# HUP, INT, QUIT or TERM ends the run, whoever runs it and in every pass, with
# 128 + the signal's number, once the running pass has ended: each CTest runs
# as a job of its own (a process group of its own), with a mark of its own in
# its environment (MARK below). Every process of the pass, that is of that
# group, descended from it, or carrying the mark (an X server or a game that
# a test started in a session of its own, even after that test ended), is
# held still, sent TERM and let go on; whatever of it still runs GRACE_SECONDS
# later is killed. The group counts only while its number is the pass's: once
# the job's own process has ended and the group has emptied, the number may
# lead another group (a new shell job, a daemon, another run's CTest), which
# is left alone. Then the build folder is given back, as at the end of any
# pass. What of a pass outlives its CTest is ended the same way. Only /proc
# is read for this.
set -uo pipefail

# Inside the private mount namespace: run_suite.sh --covered CLOSED SOURCE
# COMMAND... covers CLOSED with an empty file system holding SOURCE at its own
# path (made aside, then moved into place) and runs COMMAND.
if [ "${1:-}" = --covered ]; then
  set -e
  closed=$2 source=$3
  shift 3
  aside=$(mktemp -d)
  mount -t tmpfs -o mode=0755 tarnwick-tests "$aside"
  mkdir -p "$aside${source#"$closed"}"
  mount --bind "$source" "$aside${source#"$closed"}"
  mount --move "$aside" "$closed"
  rmdir "$aside"
  exec "$@"
fi

# What the passes keep of the caller's environment.
KEPT_VARIABLES=(ALSOFT_DRIVERS ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS)
# The variable that marks the processes of a pass: the marks of the passes
# this run is part of (a run started by a test), then the pass's own.
MARK=TARNWICK_TEST_PASS
# How long the processes of a pass that a signal ends have to end by
# themselves, in seconds.
GRACE_SECONDS=5
# In the build folder while it is lent: whom it goes back to.
OWNER_RECORD=.owner-before-lending

build=$(realpath "$1")
jobs=$2
user=$3
self=$(realpath "$0")
source=$(dirname "$(dirname "$self")")
ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 600)
record=$build/$OWNER_RECORD

pass=""        # the running pass's process id, which is its process group too
pass_start=""  # when the pass's own process started (clock ticks since boot)
group_until=0  # processes of the pass's group started before this (in ticks) are the pass's
pass_name=""   # what it is, for the line that says it was ended
pass_id=""     # the running pass's own mark
pass_mark=""   # MARK=marks, in the environment of the running pass
passing=""     # set from just before a pass starts until it has ended
before=""      # the last job ($!) started before the running pass
pass_status=0  # the exit status of the last pass that ended
lent=""        # set while the build folder may be the test user's
declare -A known=()  # the processes of the running pass seen so far: pid -> start time
members=()

# Clock ticks per second, the unit of the start times in /proc/PID/stat.
clock_ticks=$(getconf CLK_TCK 2>/dev/null)
[[ $clock_ticks =~ ^[1-9][0-9]*$ ]] || clock_ticks=100

# Sets ticks to the time since boot in clock ticks, the clock of the start
# times in /proc/PID/stat (/proc/uptime gives it in hundredths of a second);
# to 0 when it cannot be read.
read_ticks() {
  local uptime=""
  { read -r uptime _ </proc/uptime; } 2>/dev/null
  if [[ $uptime =~ ^([0-9]+)\.([0-9]{2})$ ]]; then
    ticks=$(( (10#${BASH_REMATCH[1]} * 100 + 10#${BASH_REMATCH[2]}) * clock_ticks / 100 ))
  else
    ticks=0
  fi
}

# Sets started to the start time of process PID in clock ticks since boot;
# to nothing when there is no such process.
read_start() {
  local line
  local -a fields
  started=""
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 0
  # After the name in parentheses: state, parent, process group, ... and
  # the start time as the 20th.
  # shellcheck disable=SC2206 # numbers and a state letter
  fields=(${line##*) })
  started=${fields[19]}
}

# Puts the running processes of the pass LEADER in members: those of its
# process group, those descended from it or from one of them, and those whose
# environment carries its mark. A process seen once counts on, whatever parent
# it is given later, for as long as its number names a process that started
# when it did; one that has ended and waits to be collected counts no more.
# No process is given a number while another holds it, as its own or as its
# group's; but once the pass's own process has been collected and its group
# has emptied, the number may go to a process that leads a group of its own.
# So a process counts by its group only if it started before the pass's own
# process was last seen holding the number (group_until; after the pass, when
# its end was noticed), and by its group no more once the number names
# another process, which can have it only since the group emptied.
scan_pass() {
  local leader=$1 file line pid i ticks started
  local -a fields seeds=() queue=() more
  local -A start=() children=() member=()
  read_ticks
  read_start "$leader"
  if [ -n "$started" ] && [ "$started" = "$pass_start" ]; then
    group_until=$ticks
  elif [ -n "$started" ]; then
    group_until=0
  fi
  for file in /proc/[0-9]*/stat; do
    { read -r line <"$file"; } 2>/dev/null || continue
    pid=${line%% *}
    # After the name in parentheses: state, parent, process group, ... and
    # the start time as the 20th.
    # shellcheck disable=SC2206 # numbers and a state letter
    fields=(${line##*) })
    [ "${fields[0]}" = Z ] && continue
    start[$pid]=${fields[19]}
    children[${fields[1]}]+=" $pid"
    if { [ "${fields[2]}" = "$leader" ] && [ "${fields[19]}" -lt "$group_until" ]; } ||
      [ "${known[$pid]:-}" = "${fields[19]}" ]; then seeds+=("$pid"); fi
  done
  while read -r file; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    if [ -n "${start[$pid]:-}" ]; then seeds+=("$pid"); fi
  done < <(LC_ALL=C grep -lzxE -e "$MARK=(.* )?$pass_id" -e "$MARK=(.* )?$pass_id .*" /proc/[0-9]*/environ 2>/dev/null)
  queue=("${seeds[@]}")
  for ((i = 0; i < ${#queue[@]}; i++)); do
    pid=${queue[i]}
    if [ -n "${member[$pid]:-}" ] || [ "$pid" = $$ ] || [ "$pid" = 1 ]; then continue; fi
    member[$pid]=1
    known[$pid]=${start[$pid]}
    read -r -a more <<<"${children[$pid]:-}"
    queue+=("${more[@]}")
  done
  members=("${!member[@]}")
}

# The time in microseconds.
now() {
  echo "${EPOCHREALTIME//[!0-9]/}"
}

# Ends the pass LEADER: holds every process of it still, so that none starts
# another unseen, then sends each TERM and lets it go on; TERM goes to any
# found later too, and KILL to whatever still runs after the grace.
end_pass() {
  local leader=$1 pid start
  local -a fresh
  local -A held=()
  for _ in {1..20}; do
    scan_pass "$leader"
    fresh=()
    for pid in "${members[@]}"; do
      if [ -z "${held[$pid]:-}" ]; then fresh+=("$pid"); fi
    done
    [ ${#fresh[@]} = 0 ] && break
    kill -STOP "${fresh[@]}" 2>/dev/null
    for pid in "${fresh[@]}"; do held[$pid]=1; done
  done
  start=$(now)
  if [ ${#held[@]} != 0 ]; then
    kill -TERM "${!held[@]}" 2>/dev/null
    kill -CONT "${!held[@]}" 2>/dev/null
  fi
  while [ "$(now)" -lt $((start + GRACE_SECONDS * 1000000)) ]; do
    scan_pass "$leader"
    [ ${#members[@]} = 0 ] && break
    fresh=()
    for pid in "${members[@]}"; do
      if [ -z "${held[$pid]:-}" ]; then fresh+=("$pid") held[$pid]=1; fi
    done
    if [ ${#fresh[@]} != 0 ]; then
      kill -TERM "${fresh[@]}" 2>/dev/null
      kill -CONT "${fresh[@]}" 2>/dev/null
    fi
    sleep 0.1
  done
  for _ in {1..50}; do
    scan_pass "$leader"
    [ ${#members[@]} = 0 ] && break
    kill -KILL "${members[@]}" 2>/dev/null
    sleep 0.1
  done
  wait "$leader" 2>/dev/null
}

# Runs COMMAND... as the pass NAME and sets pass_status. COMMAND is one of the
# run_ functions, which mark the environment. A job of its own (job control
# on) has a process group of its own, and keeps INT and QUIT as the tests
# expect them. Whatever of the pass outlives its CTest (a game a test left
# running, or tests whose CTest was ended alone) is ended as after a signal.
run_pass() {
  local started ticks
  pass_name=$1
  shift
  pass_id=$$-$(now)-$RANDOM
  pass_mark="$MARK=${!MARK:+${!MARK} }$pass_id"
  known=()
  pass_start=""
  group_until=0
  before=${!:-}
  passing=1
  set -m
  "$@" </dev/null &
  pass=$!
  set +m
  # The job's own process, known by its start time too (its number may be
  # another's once it has been collected).
  read_start "$pass"
  pass_start=$started
  if [ -n "$pass_start" ]; then known[$pass]=$pass_start; fi
  wait "$pass"
  pass_status=$?
  # It has ended: its group is the pass's for what started before now.
  read_ticks
  group_until=$ticks
  scan_pass "$pass"
  if [ ${#members[@]} != 0 ]; then
    echo "== ${#members[@]} processes of $pass_name outlived its CTest; they are ended" >&2
    end_pass "$pass"
  fi
  pass=""
  passing=""
}

# Runs its arguments with the running pass's mark.
run_marked() {
  env ${pass_mark:+"$pass_mark"} "$@"
}

# Who gets the build folder back (see the top), and the giving back.
give_back() {
  chown -R -h "$owner" "$build" && rm -f "$record"
}

# On a signal: the running pass ends (one whose process id is not noted yet
# is the last job started), the build folder goes back, and the run ends.
end_run() {
  trap '' HUP INT QUIT TERM PIPE
  local leader=$pass note="" started
  if [ -z "$leader" ] && [ -n "$passing" ] && [ "${!:-}" != "$before" ]; then leader=$!; fi
  if [ -n "$leader" ]; then
    # The job's start, where the signal came before it was noted.
    if [ -z "$pass_start" ]; then
      read_start "$leader"
      pass_start=$started
    fi
    end_pass "$leader"
    note=" during $pass_name, which is ended with what it started"
  fi
  if [ -n "$lent" ]; then
    give_back
    note="$note; $build is given back to $owner"
  fi
  trap - EXIT
  echo "== Ended by SIG$1$note" >&2
  exit $((128 + $2))
}
trap 'end_run HUP 1' HUP
trap 'end_run INT 2' INT
trap 'end_run QUIT 3' QUIT
trap 'end_run TERM 15' TERM

if [ "$(id -u)" != 0 ]; then
  run_pass "the suite" run_marked ctest "${ctest_args[@]}"
  exit "$pass_status"
fi

fail() {
  echo "run_suite.sh: $*" >&2
  exit 2
}

case "$build/" in
  "$source"/*) ;;
  *) fail "the build folder $build is not in the source tree $source" ;;
esac

# The last line a failed command wrote: its own reason.
last_line() {
  local text=$1
  text=${text%$'\n'}
  echo "${text##*$'\n'}"
}

# The owner the build folder goes back to: the one written down by a run
# that was killed before it could give the folder back, else its owner now.
owner=$(stat -c %u:%g "$build")
recorded=""
if [ -f "$record" ] && [ ! -L "$record" ] && [ "$(stat -c %u "$record")" = 0 ]; then
  read -r recorded <"$record" || true
  if [[ $recorded =~ ^[0-9]+:[0-9]+$ ]]; then owner=$recorded; else recorded=""; fi
fi

# The whole suite once, as root, where the pass as the user cannot be had.
run_as_root_alone() {
  echo "== The whole suite as root: no pass as the ordinary user $user here, $*"
  give_back || true
  lent=""
  trap - EXIT
  run_pass "the whole suite as root" run_marked ctest "${ctest_args[@]}"
  exit "$pass_status"
}

if ! id -u "$user" >/dev/null 2>&1; then
  error=$(useradd --system --user-group --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin \
    --comment "Tarnwick test runs" "$user" 2>&1) ||
    run_as_root_alone "for the account could not be made ($(last_line "$error"))"
fi
uid=$(id -u "$user")
gid=$(id -g "$user")
# The tests use nobody (65534) as "another user".
if [ "$uid" = 0 ] || [ "$uid" = 65534 ]; then fail "$user is no ordinary account for the tests"; fi
# Held by the test account with nothing written down: a run of an older
# runner was killed outright, and the owner of the source tree made it.
if [ -z "$recorded" ] && [ "${owner%:*}" = "$uid" ]; then owner=$(stat -c %u:%g "$source"); fi

as_user=(setpriv --reuid="$uid" --regid="$gid" --init-groups --reset-env --)
kept=()
for name in "${KEPT_VARIABLES[@]}"; do
  if [ -n "${!name+set}" ]; then kept+=("$name=${!name}"); fi
done
error=$("${as_user[@]}" true 2>&1) || run_as_root_alone "for root cannot act as it ($(last_line "$error"))"

# The topmost folder above the tree that the user may not search, if any.
closed=""
folder=""
IFS=/ read -r -a parts <<<"${source#/}"
for part in "${parts[@]:0:${#parts[@]}-1}"; do
  folder="$folder/$part"
  if ! "${as_user[@]}" test -x "$folder"; then
    closed=$folder
    break
  fi
done

# Runs its arguments as the user, with the closed folder covered if any (and
# the running pass's mark).
run_as_user() {
  if [ -n "$closed" ]; then
    unshare --mount --propagation private -- "$self" --covered "$closed" "$source" "${as_user[@]}" \
      env "${kept[@]}" ${pass_mark:+"$pass_mark"} "$@"
  else
    "${as_user[@]}" env "${kept[@]}" ${pass_mark:+"$pass_mark"} "$@"
  fi
}
if [ -n "$closed" ]; then
  error=$(unshare --mount --propagation private -- "$self" --covered "$closed" "$source" true 2>&1) ||
    run_as_root_alone "for $closed is closed to it and no private mount namespace can be made ($(last_line "$error"))"
fi
run_as_user test -r "$source/CMakeLists.txt" ||
  run_as_root_alone "for it cannot read the source tree $source (mode $(stat -c %a "$source"))"

# The lending: the owner written down first (afresh, in a file of root's that
# the user cannot change unseen), then the folder given to the user.
lent=1
trap give_back EXIT
error=$({ rm -f "$record" && (set -C && echo "$owner" >"$record") && chown -R -h "$uid:$gid" "$build" &&
  chown -h 0:0 "$record"; } 2>&1) ||
  run_as_root_alone "for $build cannot be given to it ($(last_line "$error"))"
run_as_user test -w "$build" || run_as_root_alone "for it cannot write $build"

start=$SECONDS
echo "== The whole suite as the ordinary user $user (uid $uid)${closed:+, with $closed covered}"
run_pass "the pass as $user" run_as_user ctest "${ctest_args[@]}"
user_status=$pass_status
user_time=$((SECONDS - start))
give_back
lent=""
trap - EXIT

start=$SECONDS
echo "== As root: the cases that need root"
run_pass "the pass as root" run_marked ctest "${ctest_args[@]}" -L '^root$' --no-tests=error
root_status=$pass_status
root_time=$((SECONDS - start))

echo "== As $user: $([ $user_status = 0 ] && echo passed || echo FAILED) in ${user_time} s;" \
  "as root: $([ $root_status = 0 ] && echo passed || echo FAILED) in ${root_time} s"
[ $user_status = 0 ] && [ $root_status = 0 ]
