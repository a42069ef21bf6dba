#!/usr/bin/env bash
# make test's runner: every test of a build folder through CTest, as an
# ordinary user, so that a test that passes only for root fails here.
#
#   tests/run_suite.sh BUILD_DIR JOBS TEST_USER
#
# Run by an ordinary user: the whole suite once, as that user (the cases that
# need root skip, saying why).
# Run by root: the whole suite first as TEST_USER, an unprivileged account
# made when it is missing (a system account with a home of its own and no
# login shell), then, as root, only the cases labelled "root" (see
# tarnwick_test in cmake/TarnwickHelpers.cmake). For the first pass:
#   - the build folder is given to TEST_USER, and back to its owner after;
#   - privileges are dropped with setpriv into a clean environment (that
#     user's HOME, PATH and so on) that keeps only the variables below;
#   - the build folder lies in the source tree (as make's does), which the
#     user must be able to read. When some folder above the tree is closed to
#     the user (a clone in /root, which is 0700), the pass runs in a private
#     mount namespace where an empty file system covers the topmost such
#     folder and the tree is mounted back at its own path, so every path the
#     build holds stays as it was. Nothing outside that namespace changes.
# The exit status is 0 only when both passes pass.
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

if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --user-group --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin \
    --comment "Tarnwick test runs" "$user" || fail "could not make the account $user"
fi
uid=$(id -u "$user")
gid=$(id -g "$user")
# The tests use nobody (65534) as "another user".
if [ "$uid" = 0 ] || [ "$uid" = 65534 ]; then fail "$user is no ordinary account for the tests"; fi

as_user=(setpriv --reuid="$uid" --regid="$gid" --init-groups --reset-env --)
kept=()
for name in "${KEPT_VARIABLES[@]}"; do
  if [ -n "${!name+set}" ]; then kept+=("$name=${!name}"); fi
done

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

owner=$(stat -c %u:%g "$build")
trap 'chown -R -h "$owner" "$build"' EXIT
chown -R -h "$uid:$gid" "$build" || fail "could not give $build to $user"

# Runs its arguments as the user, with the closed folder covered if any.
run_as_user() {
  if [ -n "$closed" ]; then
    unshare --mount --propagation private -- "$self" --covered "$closed" "$source" "${as_user[@]}" env "${kept[@]}" "$@"
  else
    "${as_user[@]}" env "${kept[@]}" "$@"
  fi
}
run_as_user test -r "$source/CMakeLists.txt" -a -w "$build" || fail "$user cannot read $source or write $build"

start=$SECONDS
echo "== The whole suite as the ordinary user $user (uid $uid)${closed:+, with $closed covered}"
run_as_user ctest "${ctest_args[@]}"
user_status=$?
user_time=$((SECONDS - start))
chown -R -h "$owner" "$build"
trap - EXIT

start=$SECONDS
echo "== As root: the cases that need root"
ctest "${ctest_args[@]}" -L '^root$'
root_status=$?
root_time=$((SECONDS - start))

echo "== As $user: $([ $user_status = 0 ] && echo passed || echo FAILED) in ${user_time} s;" \
  "as root: $([ $root_status = 0 ] && echo passed || echo FAILED) in ${root_time} s"
[ $user_status = 0 ] && [ $root_status = 0 ]
