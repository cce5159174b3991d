#!/usr/bin/env bash
# upgrade_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH
#
# The upgrade as a user makes it: in a fresh minimal root of SUITE (made
# and cached by SOURCE/script/debian-root), kerbolin installed with apt from
# a repository that holds the released 1.0 (released_package.sh); then the
# package of PACKAGE_DIR put into that repository, and "apt upgrade" must
# bring it: its version installed, and the program started. With
# CI=true a missing released package fails; otherwise the test is left out
# (status 77), saying why.
#
# The same file runs inside the root as "upgrade_test.sh inside".
set -uo pipefail

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

inside() {
    cd /check || exit 1
    # Root writes here; the files go back to the owner of the scratch folder.
    trap 'chown -R "$(stat -c %u:%g /check)" /check' EXIT
    echo "deb [trusted=yes] file:/check/repository ./" >/etc/apt/sources.list.d/kerbolin.list
    cp repository/Packages.released repository/Packages
    if ! { apt-get update -q && DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends kerbolin; } >install.log 2>&1; then
        cat install.log
        echo "FAIL: apt-get could not install the released package"
        exit 1
    fi
    echo "Installed: kerbolin $(dpkg-query -W -f='${Version}' kerbolin)"
    cp repository/Packages.new repository/Packages
    if ! { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt upgrade -y -q; } >upgrade.log 2>&1; then
        cat upgrade.log
        echo "FAIL: apt upgrade failed"
        exit 1
    fi
    local version
    version=$(dpkg-query -W -f='${Version}' kerbolin)
    echo "After apt upgrade: kerbolin $version"
    [ "$version" = "$(cat new-version)" ] || fail "apt upgrade left kerbolin $version, not $(cat new-version)"
    # Started like this, the program runs until stopped (timeout's 124).
    QT_QPA_PLATFORM=offscreen timeout 3 kerbolin >offscreen.out 2>&1
    local status=$?
    [ $status -eq 124 ] || fail "the upgraded program ended by itself with status $status: $(cat offscreen.out)"
    exit $((failures > 0))
}

if [ "${1:-}" = inside ]; then
    inside
fi

source=$1 suite=$2 package_dir=$3 scratch=$4
# as_root and apt_cache_of.
# shellcheck source=SCRIPTDIR/../script/lib.sh
source "$source/script/lib.sh"

if in_second_release_run; then
    echo "SKIP: left out in the run on the second release; the upgrade says the same on every release"
    exit 77
fi

as_root rm -rf "$scratch"
mkdir -p "$scratch"
debs=("$package_dir"/kerbolin_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $package_dir"; exit 1; }
released=$("$(dirname "${BASH_SOURCE[0]}")/released_package.sh" "$source" "$suite" "$scratch/released")
status=$?
if [ $status -eq 2 ] && [ "${CI:-}" != true ]; then
    echo "SKIP: the released package is missing (above)"
    exit 77
fi
[ $status -eq 0 ] || { echo "FAIL: no released package to upgrade from"; exit 1; }
echo "Upgrade from: $released"

# One flat repository, first with 1.0 alone, then with the new package
# beside it, as a maintainer publishes a release.
mkdir -p "$scratch/repository/released" "$scratch/repository/new"
cp "$released" "$scratch/repository/released/"
cp "${debs[0]}" "$scratch/repository/new/"
(cd "$scratch/repository" &&
    dpkg-scanpackages --multiversion released >Packages.released 2>/dev/null &&
    dpkg-scanpackages --multiversion . >Packages.new 2>/dev/null) || { echo "FAIL: dpkg-scanpackages"; exit 1; }
dpkg-deb --field "${debs[0]}" Version >"$scratch/new-version"
cp "${BASH_SOURCE[0]}" "$scratch/upgrade_test.sh"

root=$(as_root_for_roots "$source/script/debian-root" path "$suite" ca-certificates) || { echo "FAIL: no $suite root"; exit 1; }
echo "Root: $root"
apt_cache=$(apt_cache_of "$suite")
# One run at a time per downloaded-package cache: apt locks it.
as_root_for_roots flock "$apt_cache/.lock" "$source/script/debian-root" run "$root" --bind "$scratch:/check" \
    --bind "$apt_cache:/var/cache/apt/archives" -- bash /check/upgrade_test.sh inside \
    || { echo "FAIL: the upgrade in the $suite root (see above)"; exit 1; }
echo "apt upgrade brings kerbolin $(cat "$scratch/new-version") over the released 1.0 on $suite"
