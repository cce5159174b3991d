#!/usr/bin/env bash
# build_package.sh SOURCE OUT [ARCH]
#
# Builds Kerbolin's Debian packages as a packager does: dpkg-buildpackage
# -us -uc in a copy of SOURCE (its tracked and new files, changes included,
# when SOURCE is a git checkout of its own; the whole tree, build folders
# left out, when it is not), for ARCH (e.g. arm64, cross-built) or the
# machine's own processor. The .deb, .dsc, source tarball, .buildinfo and
# .changes land in OUT, with the build's log (build.log) and
# OUT/source-state, which names SOURCE's commit when the copy was of it
# unchanged. The copy's files get the time they were copied, as a clone's
# would, never one that a faked clock shifted. CC, CXX and the *FLAGS of
# the caller are left out, as a clean build root has none.
set -euo pipefail

source=$(realpath "$1") out=$2 arch=${3:-}
name=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)

rm -rf "$out"
mkdir -p "$out/work/$name-$version"
copy=$out/work/$name-$version
state=
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
    # Tracked files still there, and new ones git does not ignore.
    git -C "$source" ls-files -z --cached --others --exclude-standard --deduplicate \
        | (cd "$source" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) \
        | tar -C "$source" --null --files-from=- -cf - | tar -C "$copy" -x -m -f -
    if [ -z "$(git -C "$source" status --porcelain)" ]; then
        state=$(git -C "$source" rev-parse HEAD)
    fi
else
    tar -C "$source" --exclude='./build*' --exclude='./obj-*' --exclude=./.git --exclude=./out -cf - . \
        | tar -C "$copy" -x -m -f -
fi
printf '%s\n' "$state" >"$out/source-state"

options=(-us -uc -j4)
[ -z "$arch" ] || [ "$arch" = "$(dpkg --print-architecture)" ] || options+=(-a"$arch" -Pcross)
if ! (cd "$copy" && env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS -u MAKEFLAGS \
        -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES dpkg-buildpackage "${options[@]}") >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "FAIL: dpkg-buildpackage did not build the package (log: $out/build.log)"
    exit 1
fi
find "$out/work" -maxdepth 1 -type f -exec mv -t "$out" {} +
