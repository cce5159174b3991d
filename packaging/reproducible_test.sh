#!/usr/bin/env bash
# reproducible_test.sh SOURCE SCRATCH [PACKAGE_DIR]
#
# Builds the package twice with dpkg-buildpackage (build_package.sh), from
# SOURCE's last commit: once from a clone of it, once from an exported tree
# (git archive, no .git) unpacked inside another git repository, in folders
# of other names and depths, with umask 0022 and 0002, time zones UTC and
# UTC+14, the locales C.UTF-8 and POSIX, other homes, and the second with
# the clock 400 days ahead and without the build's tests (nocheck, which
# must not change what is built); then compares the packages of the two
# builds byte for byte: the program's and its debug symbols'
# (kerbolin-dbgsym).
# On a difference diffoscope shows where they differ.
#
# With PACKAGE_DIR, the package there (debian_package_runs's, built the same
# way from SOURCE) stands for the first build when it was built from SOURCE's
# last commit unchanged (its source-state names that commit). Every step
# must succeed: the first that fails ends the test.
set -euo pipefail

source=$1 scratch=$2 this_package=${3:-}
build=$(dirname "${BASH_SOURCE[0]}")/build_package.sh

rm -rf "$scratch"
mkdir -p "$scratch/home-one" "$scratch/home-two"
commit=$(git -C "$source" rev-parse HEAD)
first=$scratch/one/kerbolin
second=$scratch/a/much/longer/path/of/another/name

if [ -n "$this_package" ] && [ "$(cat "$this_package/source-state" 2>/dev/null)" = "$commit" ]; then
    first_out=$this_package
    echo "First: debian_package_runs's package, of the last commit"
else
    [ -z "$this_package" ] || echo "First: built from the last commit, as debian_package_runs's package is not of it (changes, or not built since)"
    git clone --quiet --no-hardlinks --no-checkout "$source" "$first"
    git -C "$first" checkout --quiet "$commit"
    # shellcheck disable=SC2030 # each build has an environment of its own
    (umask 0022; export TZ=UTC LC_ALL=C.UTF-8 HOME=$scratch/home-one
        "$build" "$first" "$first-out") || { echo "FAIL: the first build"; exit 1; }
    first_out=$first-out
fi

# An exported tree has no .git of its own; the repository around it must
# not lend it one.
mkdir -p "$second"
git -C "$scratch/a" init --quiet
git -C "$source" archive "$commit" | tar -x -C "$second"
# shellcheck disable=SC2031 # each build has an environment of its own
(umask 0002; export TZ=Pacific/Kiritimati LC_ALL=POSIX HOME=$scratch/home-two
    faketime -f +400d "$build" --nocheck "$second" "$second-out") || { echo "FAIL: the second build"; exit 1; }
second_out=$second-out

# packages DIR: the names of the package files a build wrote there.
packages() { find "$1" -maxdepth 1 -type f -name '*.deb' -printf '%f\n' | sort; }
names=$(packages "$first_out")
# shellcheck disable=SC2015 # fails when either check is false
[ "$(packages "$second_out")" = "$names" ] && [ "$(wc -l <<<"$names")" -eq 2 ] \
    || { echo "FAIL: expected kerbolin and kerbolin-dbgsym from each build, found:" "$(packages "$first_out")" "/" "$(packages "$second_out")"; exit 1; }
failures=0
for name in $names; do
    if cmp "$first_out/$name" "$second_out/$name"; then
        echo "The two builds' $name are the same, $(sha256sum <"$first_out/$name" | cut -c1-16)…"
    else
        diffoscope --text - "$first_out/$name" "$second_out/$name" || true
        echo "FAIL: the two builds gave different $name"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
