#!/usr/bin/env bash
# piuparts_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH [upgrade]
#
# Debian's piuparts on the built package in a fresh minimal root of SUITE
# (made and cached by SOURCE/script/debian-root): installed with apt and
# without recommended packages, removed and purged, with nothing left behind,
# nothing modified (debsums) and no broken links.
#
# With "upgrade", also an upgrade onto this package from the package users
# of the last release have installed, 1.0 (released_package.sh: built once
# from its commit and cached), so that a file moved since, a changed
# dependency or a maintainer script is upgraded over as a user would.
# The upgrade says the same on every release and runs on the first only.
# Where the released package can be neither found nor built (a shallow
# clone), the upgrade is left out, saying so; with CI=true that fails.
# Every step must succeed: the first that fails ends the test.
set -euo pipefail

source=$1 suite=$2 package_dir=$3 scratch=$4 upgrade=${5:-}
# as_root (sudo for a normal user) and in_second_release_run.
# shellcheck source=SCRIPTDIR/../script/lib.sh
source "$source/script/lib.sh"
apt_cache=$(apt_cache_of "$suite")

fail() {
    echo "FAIL: $*"
    exit 1
}

# The kept downloads of an earlier run belong to root.
as_root rm -rf "$scratch"
mkdir -p "$scratch/scripts"
debs=("$package_dir"/kerbolin_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $package_dir"

# piuparts empties the root's download folder before each look at the files,
# so the packages apt fetched are kept aside after each installation and put
# back before the next; the shared cache is copied in and out around the run
# rather than mounted, since piuparts stops every process that has a file
# open in what it mounts.
downloads=$scratch/downloads
mkdir -p "$downloads"
printf -v quoted_downloads '%q' "$downloads"
find "$apt_cache" -maxdepth 1 -name '*.deb' -exec cp -t "$downloads" {} +
cat >"$scratch/scripts/pre_install_kept_downloads" <<EOF
#!/bin/sh
find $quoted_downloads -maxdepth 1 -name '*.deb' -exec cp -t /var/cache/apt/archives {} +
EOF
cat >"$scratch/scripts/post_install_kept_downloads" <<EOF
#!/bin/sh
cp -n /var/cache/apt/archives/*.deb $quoted_downloads/ 2>/dev/null || true
EOF
keep_downloads() {
    local deb name
    for deb in "$downloads"/*.deb; do
        [ -e "$deb" ] || continue
        name=${deb##*/}
        [ -e "$apt_cache/$name" ] || { as_root cp "$deb" "$apt_cache/.$name" && as_root mv "$apt_cache/.$name" "$apt_cache/$name"; }
    done
}
chmod +x "$scratch/scripts"/*

options=()
if [ "$upgrade" = upgrade ] && in_second_release_run; then
    echo "Upgrade test: left out in the run on the second release, it says the same on every release"
    upgrade=
fi
if [ "$upgrade" = upgrade ]; then
    set +e
    older_deb=$("$(dirname "${BASH_SOURCE[0]}")/released_package.sh" "$source" "$suite" "$scratch/released")
    status=$?
    set -e
    if [ $status -eq 2 ] && [ "${CI:-}" != true ]; then
        echo "Upgrade test: left out, as the released package is missing (above)"
        upgrade=
    elif [ $status -ne 0 ]; then
        fail "no released package to upgrade from${CI:+ (CI=$CI)}"
    fi
fi
if [ "$upgrade" = upgrade ]; then
    echo "Upgrade from: $(dpkg-deb --show --showformat='${Package} ${Version}' "$older_deb"), the released package ($older_deb)"
    # A local archive that holds only the older package: piuparts installs
    # it from there by name, then upgrades it with the package file.
    mkdir -p "$scratch/older-archive"
    cp "$older_deb" "$scratch/older-archive/"
    (cd "$scratch/older-archive" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
    options+=(--bindmount "$scratch/older-archive"
              --extra-repo "deb [trusted=yes] file://$scratch/older-archive ./")
else
    options+=(--no-upgrade-test)
fi

root=$(as_root_for_roots "$source/script/debian-root" path "$suite" ca-certificates) || fail "no $suite root"
echo "Root: $root"
# piuparts copies the root into a folder of its own while it works.
work=$KERBOLIN_ROOTS/.scratch
as_root mkdir -p "$work"
# The mirror the root was made from.
mirror=$(awk '$1 == "deb" { print $2; exit }' "$root/etc/apt/sources.list")
if ! as_root piuparts --distribution "$suite" --existing-chroot "$root" --mirror "$mirror" \
        --scriptsdir "$scratch/scripts" --bindmount "$downloads" \
        --ignore-regex "$(printf '%s' "$downloads" | sed 's/[][\.*^$+?(){}|]/\\&/g')/.*" \
        --tmpdir "$work" "${options[@]}" --log-file "$scratch/piuparts.log" "${debs[@]}" \
        >"$scratch/piuparts.out" 2>&1; then
    keep_downloads
    grep -E -A20 'ERROR|FAIL' "$scratch/piuparts.out" | head -n 80 || true
    fail "piuparts on $suite (log: $scratch/piuparts.log)"
fi
keep_downloads
grep -E 'INFO: (PASS|SKIP)' "$scratch/piuparts.out"
echo "piuparts passed on $suite"
