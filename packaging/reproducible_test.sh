#!/usr/bin/env bash
# reproducible_test.sh SOURCE SCRATCH [PACKAGE_DIR]
#
# Builds the package twice with dpkg-buildpackage (build_package.sh), from
# SOURCE's last commit: once from a clone of it, once from an exported tree
# (git archive, no .git) unpacked inside another git repository, in folders
# of other names and depths, with umask 0022 and 0002, time zones UTC and
# UTC+14, the locales C.UTF-8 and POSIX, other homes, and the second with
# the clock 400 days ahead; then compares the two .deb files byte for byte.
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
    first_debs=("$this_package"/*.deb)
    echo "First: debian_package_runs's package, of the last commit"
else
    [ -z "$this_package" ] || echo "First: built from the last commit, as debian_package_runs's package is not of it (changes, or not built since)"
    git clone --quiet --no-hardlinks --no-checkout "$source" "$first"
    git -C "$first" checkout --quiet "$commit"
    # shellcheck disable=SC2030 # each build has an environment of its own
    (umask 0022; export TZ=UTC LC_ALL=C.UTF-8 HOME=$scratch/home-one
        "$build" "$first" "$first-out") || { echo "FAIL: the first build"; exit 1; }
    first_debs=("$first-out"/*.deb)
fi

# An exported tree has no .git of its own; the repository around it must
# not lend it one.
mkdir -p "$second"
git -C "$scratch/a" init --quiet
git -C "$source" archive "$commit" | tar -x -C "$second"
# shellcheck disable=SC2031 # each build has an environment of its own
(umask 0002; export TZ=Pacific/Kiritimati LC_ALL=POSIX HOME=$scratch/home-two
    faketime -f +400d "$build" "$second" "$second-out") || { echo "FAIL: the second build"; exit 1; }
second_debs=("$second-out"/*.deb)

debs=("${first_debs[@]}" "${second_debs[@]}")
# shellcheck disable=SC2015 # fails when either check is false
[ ${#debs[@]} -eq 2 ] && [ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] \
    || { echo "FAIL: expected one package from each build, found: ${debs[*]}"; exit 1; }
echo "Packages: ${debs[0]}, ${debs[1]#"$scratch"/}"
if ! cmp "${debs[0]}" "${debs[1]}"; then
    diffoscope --text - "${debs[0]}" "${debs[1]}" || true
    echo "FAIL: the two builds gave different packages"
    exit 1
fi
echo "The two packages are the same, $(sha256sum <"${debs[0]}" | cut -c1-16)…"
