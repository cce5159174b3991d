#!/usr/bin/env bash
# autopkgtest_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH
#
# Debian's autopkgtest runs the tests of SOURCE/debian/tests against the
# package files in PACKAGE_DIR, installed into a throwaway minimal root of
# SUITE (made and cached by SOURCE/script/debian-root, with autopkgtest and
# the tests' own dependencies already in it), with its null runner inside
# that root: the root is the test bed, the overlay goes with the run.
set -uo pipefail

source=$1 suite=$2 package_dir=$3 scratch=$4
# as_root (sudo for a normal user) and apt_cache_of.
source "$source/script/lib.sh"
apt_cache=$(apt_cache_of "$suite")

fail() {
    echo "FAIL: $*"
    exit 1
}

# An earlier run that was stopped may have left files the root wrote.
as_root rm -rf "$scratch"
mkdir -p "$scratch/packages" "$scratch/source"
debs=("$package_dir"/kerbolin_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $package_dir"
cp "${debs[@]}" "$scratch/packages/"
# The tests and what they read from the source tree, not the build folders.
cp -a "$source/debian" "$source/tests" "$scratch/source/"

# The tests' dependencies, but the packages under test, go into the cached
# root, so that a run installs only those; autopkgtest still checks that
# every one is there.
mapfile -t ours < <(for deb in "${debs[@]}"; do dpkg-deb --field "$deb" Package; done)
mapfile -t needed < <(awk '
        /^[^ \t#]/ { depends = tolower($1) == "depends:" }
        /^[ \t]*#/ { next }
        depends { line = $0; sub(/^[Dd]epends:/, "", line); print line }
    ' "$source/debian/tests/control" | tr ',' '\n' | sed 's/[[(<].*//; s/[[:space:]]//g' \
    | grep -v -e '^$' -e '^@' | grep -vxF -f <(printf '%s\n' "${ours[@]}") | sort -u)
root=$(as_root "$source/script/debian-root" path "$suite" autopkgtest ca-certificates "${needed[@]}") \
    || fail "no $suite root"
echo "Root: $root"

# One run at a time per downloaded-package cache: apt locks it.
as_root flock "$apt_cache/.lock" "$source/script/debian-root" run "$root" --bind "$scratch:/check" \
    --bind "$apt_cache:/var/cache/apt/archives" -- sh -c '
        cd /check
        autopkgtest --output-dir /check/out --summary-file /check/summary \
            packages/*.deb source/ -- null >/check/autopkgtest.log 2>&1
        status=$?
        chown -R "$(stat -c %u:%g /check)" /check
        exit $status'
status=$?
cat "$scratch/summary" 2>/dev/null
if [ $status -ne 0 ]; then
    tail -n 120 "$scratch/autopkgtest.log"
    fail "autopkgtest on $suite ended with status $status (log: $scratch/autopkgtest.log)"
fi
echo "autopkgtest passed on $suite"
