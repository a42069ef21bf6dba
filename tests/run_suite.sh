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
#   - the build folder is given to TEST_USER, and back after: to whoever owned
#     it before, or to the owner of the source tree when TEST_USER still holds
#     it from a run that was killed outright;
#   - privileges are dropped with setpriv into a clean environment (that
#     user's HOME, PATH and so on) that keeps only the variables below;
#   - the build folder lies in the source tree (as make's does), which the
#     user must be able to read. When some folder above the tree is closed to
#     the user (a clone in /root, which is 0700), the pass runs in a private
#     mount namespace where an empty file system covers the topmost such
#     folder and the tree is mounted back at its own path, so every path the
#     build holds stays as it was. Nothing outside that namespace changes;
#   - the pass runs in a process group of its own: TERM or INT ends it (its
#     CTest and every test and game that CTest started), gives the build
#     folder back and ends the run with 128 + the signal's number.
# The exit status is 0 only when both passes pass.
# Where the first pass cannot be arranged (the account cannot be made or
# acted as, or given the build folder, as in a user namespace that maps root
# alone; the tree is closed to it, as in a clone made under umask 027 or 077;
# or a folder above the tree is closed and no mount namespace may be made, as
# for root without CAP_SYS_ADMIN in a container), one line says why and the
# whole suite runs once as root; the cases that need an ordinary user skip,
# saying why. The exit status is then CTest's.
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

build=$(realpath "$1")
jobs=$2
user=$3
self=$(realpath "$0")
source=$(dirname "$(dirname "$self")")
ctest_args=(--test-dir "$build" --output-on-failure -j "$jobs" --timeout 600)

if [ "$(id -u)" != 0 ]; then
  exec ctest "${ctest_args[@]}"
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

# Who gets the build folder back: whoever owns it now, unless that is the
# test account, which holds it only when a run was killed before it could give
# it back; then the owner of the source tree, who made it.
owner=$(stat -c %u:%g "$build")
give_back() {
  chown -R -h "$owner" "$build"
}

# The whole suite once, as root, where the pass as the user cannot be had.
run_as_root_alone() {
  echo "== The whole suite as root: no pass as the ordinary user $user here, $*"
  give_back || true
  exec ctest "${ctest_args[@]}"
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
if [ "${owner%:*}" = "$uid" ]; then owner=$(stat -c %u:%g "$source"); fi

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

# Runs its arguments as the user, with the closed folder covered if any.
run_as_user() {
  if [ -n "$closed" ]; then
    unshare --mount --propagation private -- "$self" --covered "$closed" "$source" "${as_user[@]}" env "${kept[@]}" "$@"
  else
    "${as_user[@]}" env "${kept[@]}" "$@"
  fi
}
if [ -n "$closed" ]; then
  error=$(unshare --mount --propagation private -- "$self" --covered "$closed" "$source" true 2>&1) ||
    run_as_root_alone "for $closed is closed to it and no private mount namespace can be made ($(last_line "$error"))"
fi
run_as_user test -r "$source/CMakeLists.txt" ||
  run_as_root_alone "for it cannot read the source tree $source (mode $(stat -c %a "$source"))"

# From the lending on, TERM or INT ends the pass: its whole process group,
# then whatever of that group outlives CTest (a game still ending) after a few
# seconds; the build folder then goes back, as at the end of any pass.
# Whether a process of the group still runs (one that has ended and waits for
# its parent to collect it counts for kill -0, not here).
lives_on() {
  ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}
# The pass is the only job this script starts, so $! names it as soon as it
# has started.
end_pass() {
  trap '' INT TERM
  local pass=${!:-}
  if [ -n "$pass" ]; then
    kill -TERM -- "-$pass" 2>/dev/null
    wait "$pass"
    for _ in {1..50}; do
      lives_on "$pass" || break
      sleep 0.1
    done
    if lives_on "$pass"; then kill -KILL -- "-$pass" 2>/dev/null; fi
  fi
  give_back
  echo "== Ended by SIG$1 during the pass as $user; $build is given back" >&2
  trap - EXIT
  exit $((128 + $2))
}
trap 'end_pass INT 2' INT
trap 'end_pass TERM 15' TERM
trap give_back EXIT
error=$(chown -R -h "$uid:$gid" "$build" 2>&1) ||
  run_as_root_alone "for $build cannot be given to it ($(last_line "$error"))"
run_as_user test -w "$build" || run_as_root_alone "for it cannot write $build"

start=$SECONDS
echo "== The whole suite as the ordinary user $user (uid $uid)${closed:+, with $closed covered}"
# A job of its own (job control on) has a process group of its own, and
# keeps INT as the tests expect it.
set -m
run_as_user ctest "${ctest_args[@]}" </dev/null &
pass=$!
set +m
wait "$pass"
user_status=$?
user_time=$((SECONDS - start))
trap - INT TERM
give_back
trap - EXIT

start=$SECONDS
echo "== As root: the cases that need root"
ctest "${ctest_args[@]}" -L '^root$' --no-tests=error
root_status=$?
root_time=$((SECONDS - start))

echo "== As $user: $([ $user_status = 0 ] && echo passed || echo FAILED) in ${user_time} s;" \
  "as root: $([ $root_status = 0 ] && echo passed || echo FAILED) in ${root_time} s"
[ $user_status = 0 ] && [ $root_status = 0 ]
