#!/usr/bin/env bash
# build_package.sh [--nocheck] SOURCE OUT [ARCH]
#
# Builds Kerbolin's Debian packages as a packager does: dpkg-buildpackage
# -us -uc in a copy of SOURCE (copy_source.sh), for ARCH (e.g. arm64,
# cross-built) or the machine's own processor. The .deb, .dsc, source
# tarball, .buildinfo and .changes land in OUT, with the build's log
# (build.log) and OUT/source-state, which names SOURCE's commit when the
# copy was of it unchanged. CC, CXX and the *FLAGS of the caller are left
# out, as a clean build root has none. --nocheck builds it without its
# tests, as DEB_BUILD_OPTIONS=nocheck with the build profile nocheck does.
set -euo pipefail

nocheck=
[ "${1:-}" = --nocheck ] && { nocheck=nocheck; shift; }
source=$(realpath "$1") out=$2 arch=${3:-}
name=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)

rm -rf "$out"
mkdir -p "$out/work/$name-$version"
copy=$out/work/$name-$version
state=$("$(dirname "${BASH_SOURCE[0]}")/copy_source.sh" "$source" "$copy")
printf '%s\n' "$state" >"$out/source-state"

options=(-us -uc -j4)
profiles=()
if [ -n "$arch" ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
    options+=(-a"$arch")
    profiles+=(cross)
fi
[ -z "$nocheck" ] || profiles+=(nocheck)
[ ${#profiles[@]} -eq 0 ] || options+=("-P$(IFS=, && echo "${profiles[*]}")")
if ! (cd "$copy" && env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS -u MAKEFLAGS \
        -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES ${nocheck:+DEB_BUILD_OPTIONS=nocheck} \
        dpkg-buildpackage "${options[@]}") >"$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "FAIL: dpkg-buildpackage did not build the package (log: $out/build.log)"
    exit 1
fi
find "$out/work" -maxdepth 1 -type f -exec mv -t "$out" {} +
