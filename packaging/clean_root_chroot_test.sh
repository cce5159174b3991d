#!/usr/bin/env bash
# clean_root_chroot_test.sh SOURCE SCRATCH
#
# Where the machine cannot give sbuild's unshare mode a user namespace, as
# in a chroot, the clean-root build says so in one line before it makes
# anything: left out (status 77) at a desk, a failure with CI=true; and
# script/test names the builds as left out before its tests start. Run in
# a real chroot: the root's own tree bound into the scratch folder in a
# mount namespace of its own, so the machine's mounts stay as they are.
set -uo pipefail

source=$1 scratch=$2
# shellcheck source=SCRIPTDIR/../script/lib.sh
source "$source/script/lib.sh"

as_root rm -rf "$scratch"
mkdir -p "$scratch/root"
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}

# in_chroot COMMAND...: COMMAND as root in a chroot of this machine's tree.
in_chroot() {
    as_root unshare --mount --propagation private -- bash -c \
        'mount --rbind / "$1" && shift && exec chroot "$@"' in_chroot "$scratch/root" "$scratch/root" "$@"
}

# The build's one line and status, with and without CI, and that nothing
# was made: its scratch folder is not there.
while IFS='|' read -r ci status line; do
    build_scratch=$scratch/build-${ci:-desk}
    output=$(in_chroot env -u CI ${ci:+CI="$ci"} "$source/packaging/clean_root_build_test.sh" "$source" trixie \
        "$scratch/no-package" "$build_scratch" title 2>&1)
    got=$?
    [ "$got" -eq "$status" ] || fail "${ci:+CI=$ci: }status $got, not $status"
    [ "$output" = "$line" ] || printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "${ci:+CI=$ci: }the line" "$line" "$output"
    [ "$output" = "$line" ] || failures=$((failures + 1))
    [ ! -e "$build_scratch" ] || fail "${ci:+CI=$ci: }the build made $build_scratch before it stopped"
done << 'LINES'
|77|SKIP: sbuild's unshare mode cannot run here: no user namespace for this process (unshare: unshare failed: Operation not permitted); a chroot or a container without them gives none
true|1|FAIL: sbuild's unshare mode cannot run here, and with CI=true every test must run: no user namespace for this process (unshare: unshare failed: Operation not permitted); a chroot or a container without them gives none
LINES

# script/test's line before its tests, and the part's note that CI=true
# counts against the run.
# shellcheck disable=SC2016 # expanded in the chroot
output=$(in_chroot bash -c 'source "$1/script/lib.sh" && KERBOLIN_PART="Build and tests" &&
    clean_root_builds_left_out && CI=true check_every_part_ran' sh "$source" 2>&1)
expected="Build and tests: the clean-root builds (ctest -L cleanroot) are left out: sbuild's unshare mode cannot run here: no user namespace for this process (unshare: unshare failed: Operation not permitted); a chroot or a container without them gives none
Left out: Build and tests: the clean-root builds (ctest -L cleanroot) are left out: sbuild's unshare mode cannot run here: no user namespace for this process (unshare: unshare failed: Operation not permitted); a chroot or a container without them gives none
With CI=true every part must run; the parts above left themselves out"
[ "$output" = "$expected" ] || printf 'FAIL: script/test'"'"'s lines\n  expected: %s\n  got:      %s\n' "$expected" "$output"
[ "$output" = "$expected" ] || failures=$((failures + 1))

# The chroot's tree was bound in its own mount namespace, gone with it:
# only the empty folder is left.
rmdir "$scratch/root" "$scratch"
[ "$failures" -eq 0 ] || exit 1
echo "The clean-root builds in a chroot: left out or failed with CI=true, in one line, before anything was made"
