#!/usr/bin/env bash
# released_package.sh SOURCE SUITE SCRATCH
#
# Prints the path of the package that users of the last release have
# installed: Kerbolin 1.0, built once from its commit in SOURCE's history
# and kept under /var/cache/kerbolin/packages/SUITE (SUITE: the release this
# machine builds for). The upgrade tests upgrade from it, never from a
# package of this checkout's own packaging.
#
# 1.0 has no tag; its commit is the last before the first change that
# debian/changelog's 1.1 entry lists (3c6ab4a: no command line for Qt, the
# scaling variables, X11 first, a quiet stderr, Ctrl+C in the boxes), which
# CPack packaged then. Its project version reads 1.1 already, so the
# package is built with the version 1.0 it was released as.
#
# Status 0 with the path on stdout; 2 when the package is not cached and
# this clone lacks the commit (a shallow clone), saying so on stderr; 1 when
# it does not build (its log on stderr).
set -euo pipefail

readonly RELEASE_COMMIT=103e4371c76d5b7e25b29f053063301852236802

source=$1 suite=$2 scratch=$3
# as_root, for the shared cache.
# shellcheck source=SCRIPTDIR/../script/lib.sh
source "$source/script/lib.sh"

package=/var/cache/kerbolin/packages/$suite/kerbolin_1.0_${RELEASE_COMMIT:0:7}.deb
if [ -f "$package" ]; then
    echo "$package"
    exit 0
fi
if ! git -C "$source" cat-file -e "$RELEASE_COMMIT^{commit}" 2>/dev/null; then
    echo "The released package kerbolin 1.0 is not in $(dirname "$package"), and this clone lacks its commit" \
        "${RELEASE_COMMIT:0:7} (a shallow clone?): 'git fetch --unshallow' brings it." >&2
    exit 2
fi

rm -rf "$scratch"
mkdir -p "$scratch"
echo "Building the released package kerbolin 1.0 from ${RELEASE_COMMIT:0:7}, once" >&2
if ! {
    git clone --quiet --no-hardlinks --no-checkout "$source" "$scratch/source" &&
        git -C "$scratch/source" checkout --quiet "$RELEASE_COMMIT" &&
        env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
            cmake -S "$scratch/source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF &&
        cmake --build "$scratch/build" --parallel 4 &&
        (cd "$scratch/build" && cpack -G DEB -D CPACK_DEBIAN_PACKAGE_VERSION=1.0 -B "$scratch/out")
} >"$scratch/build.log" 2>&1; then
    tail -n 40 "$scratch/build.log" >&2
    echo "The released package kerbolin 1.0 did not build from ${RELEASE_COMMIT:0:7} (log: $scratch/build.log)" >&2
    exit 1
fi
built=$(echo "$scratch"/out/kerbolin_1.0_*.deb)
[ -f "$built" ] || { echo "cpack made no kerbolin 1.0 package in $scratch/out" >&2; exit 1; }
as_root mkdir -p "$(dirname "$package")"
as_root cp "$built" "$package.new"
as_root mv "$package.new" "$package"
echo "$package"
