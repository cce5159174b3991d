#!/usr/bin/env bash
# reproducible_test.sh SOURCE SCRATCH [PACKAGE_DIR]
#
# Builds the package twice, as the README says (cmake, cmake --build, cpack),
# from two clones of SOURCE's last commit in folders of other names and
# depths, with umask 0022 and 0002, time zones UTC and UTC+14, the locales
# C.UTF-8 and POSIX, other homes, and the second with the clock 400 days
# ahead; then compares the two packages byte for byte. On a difference
# diffoscope shows where they differ.
#
# With PACKAGE_DIR, the package there (SOURCE's own build, in SOURCE's folder
# and the caller's environment) stands for the first build, as long as
# SOURCE has no changes beyond its last commit.
set -uo pipefail

source=$1 scratch=$2 this_package=${3:-}

rm -rf "$scratch"
mkdir -p "$scratch"
commit=$(git -C "$source" rev-parse HEAD)
first=$scratch/one/kerbolin
second=$scratch/a/much/longer/path/of/another/name
package=$(dirname "${BASH_SOURCE[0]}")/package_commit.sh
mkdir -p "$scratch/home-one" "$scratch/home-two"
# The time of the package's first ar member, which is SOURCE_DATE_EPOCH.
packed_time() {
    head -c 36 "$1" | tail -c 12 | tr -d ' '
}
own=("$this_package"/*.deb)
if [ -n "$this_package" ] && [ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] \
    && [ "$(packed_time "${own[0]}")" = "$(git -C "$source" log -1 --format=%ct)" ]; then
    first=$this_package
    echo "First: this build's own package"
else
    [ -z "$this_package" ] || echo "First: built from the last commit, as this build is not of it (changes, or not built since)"
    # shellcheck disable=SC2030 # each build has an environment of its own
    (umask 0022; export TZ=UTC LC_ALL=C.UTF-8 HOME=$scratch/home-one
        "$package" "$source" "$commit" "$first") >"$scratch/one.log" 2>&1 \
        || { cat "$scratch/one.log"; echo "FAIL: the first build"; exit 1; }
    first=$first/build
fi
# shellcheck disable=SC2031 # each build has an environment of its own
(umask 0002; export TZ=Pacific/Kiritimati LC_ALL=POSIX HOME=$scratch/home-two
    faketime -f +400d "$package" "$source" "$commit" "$second") >"$scratch/two.log" 2>&1 \
    || { cat "$scratch/two.log"; echo "FAIL: the second build"; exit 1; }

debs=("$first"/*.deb "$second"/build/*.deb)
[ ${#debs[@]} -eq 2 ] && [ -f "${debs[0]}" ] && [ -f "${debs[1]}" ] \
    || { echo "FAIL: expected one package from each build, found: ${debs[*]}"; exit 1; }
echo "Packages: ${debs[0]#"$scratch"/}, ${debs[1]#"$scratch"/}"
if ! cmp "${debs[0]}" "${debs[1]}"; then
    diffoscope --text - "${debs[0]}" "${debs[1]}"
    echo "FAIL: the two builds gave different packages"
    exit 1
fi
echo "The two packages are the same, $(sha256sum <"${debs[0]}" | cut -c1-16)…"
