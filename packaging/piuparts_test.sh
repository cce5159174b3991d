#!/usr/bin/env bash
# piuparts_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH [upgrade]
#
# Debian's piuparts on the built package in a fresh minimal root of SUITE
# (made and cached by SOURCE/script/debian-root): installed with apt and
# without recommended packages, removed and purged, with nothing left behind,
# nothing modified (debsums) and no broken links.
#
# With "upgrade", also an upgrade onto this package from the one built before
# the newest change to the packaging (packaging/, debian/ but its tests):
# the parent of that commit, with version 1.0 so that it is older, built
# once and cached. It is the package a user
# has before that change, so a file the change moved, a dependency it
# changed or a maintainer script it added is upgraded over as a user would.
# The upgrade says the same on every release and runs on the first only.
# Every step must succeed: the first that fails ends the test.
set -euo pipefail

source=$1 suite=$2 package_dir=$3 scratch=$4 upgrade=${5:-}
# as_root (sudo for a normal user) and in_second_release_run.
# shellcheck source=SCRIPTDIR/../script/lib.sh
source "$source/script/lib.sh"
cache=/var/cache/kerbolin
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

# build_older COMMIT DIR: the package of SOURCE's COMMIT as version 1.0,
# into DIR/out: with dpkg-buildpackage where that commit has debian/,
# else with cpack, as the project built it before.
build_older() {
    local commit=$1 dir=$2
    git clone --quiet --no-hardlinks --no-checkout "$source" "$dir"
    git -C "$dir" checkout --quiet "$commit"
    if [ -f "$dir/debian/changelog" ]; then
        sed -i '1s/([^)]*)/(1.0)/' "$dir/debian/changelog"
        "$(dirname "${BASH_SOURCE[0]}")/build_package.sh" "$dir" "$dir/out"
    else
        cmake -S "$dir" -B "$dir/build" -G Ninja -DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
        cmake --build "$dir/build" --parallel 4
        (cd "$dir/build" && cpack -D CPACK_DEBIAN_PACKAGE_VERSION=1.0 -B "$dir/out")
    fi
}

options=()
if [ "$upgrade" = upgrade ] && in_second_release_run; then
    echo "Upgrade test: left out in the run on the second release, it says the same on every release"
    upgrade=
fi
if [ "$upgrade" = upgrade ]; then
    changed=$(git -C "$source" log -1 --format=%h -- packaging debian ':!debian/tests')
    if older=$(git -C "$source" rev-parse --short --verify --quiet "$changed^"); then
        older_deb=$cache/packages/$suite/kerbolin_1.0_$older.deb
        if [ ! -f "$older_deb" ]; then
            echo "Building the older package of $(git -C "$source" log -1 --format='%h %s' "$older")"
            build_older "$older" "$scratch/older" >"$scratch/older.log" 2>&1 \
                || { cat "$scratch/older.log"; fail "the older package did not build"; }
            as_root mkdir -p "$(dirname "$older_deb")"
            as_root cp "$scratch"/older/out/*.deb "$older_deb"
        fi
        built_from="built from $older"
    else
        # A clone without that history (a shallow checkout): this package
        # itself as 1.0, which still upgrades over its own files.
        dpkg-deb --raw-extract "${debs[0]}" "$scratch/repacked" \
            && sed -i 's/^Version: .*/Version: 1.0/' "$scratch/repacked/DEBIAN/control" \
            && dpkg-deb --root-owner-group --build "$scratch/repacked" "$scratch/kerbolin_1.0.deb" >/dev/null \
            || fail "could not repack the package as 1.0"
        older_deb=$scratch/kerbolin_1.0.deb
        built_from="this package repacked, since this clone lacks the commit before $changed"
    fi
    echo "Upgrade from: $(dpkg-deb --show --showformat='${Package} ${Version}' "$older_deb"), $built_from"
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
