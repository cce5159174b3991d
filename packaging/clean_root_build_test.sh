#!/usr/bin/env bash
# clean_root_build_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH TITLE [ARCH]
#
# Builds the source package in PACKAGE_DIR (the .dsc that
# debian_package_runs made) with sbuild in a clean root of SUITE, as
# Debian's build daemons do: a minimal build root (mmdebstrap's buildd
# variant, made once and cached under /var/cache/kerbolin/sbuild) that gets
# only what debian/control's Build-Depends name, run in a user namespace
# (sbuild's unshare mode); for ARCH (e.g. arm64) cross-built there, with
# the build profile cross, which brings qemu-user. The build runs its own
# tests there (cross-built: under qemu-user), which must pass; the build
# must succeed with the same files and modes as PACKAGE_DIR's .deb
# (and, on the release PACKAGE_DIR's package was built on, the same
# dependencies), with a build log blhc finds nothing in; the package is
# then installed and started in a minimal root of SUITE (install_test.sh),
# its window found by TITLE; status 77 where this machine cannot run ARCH
# or give the unshare mode what it needs (with CI=true, a failure).
# Every step must succeed: the first that fails ends the test.
set -euo pipefail

source=$1 suite=$2 package_dir=$3 scratch=$4 title=$5 arch=${6:-}
source "$source/script/lib.sh"
build_arch=$(dpkg --print-architecture)
host_arch=${arch:-$build_arch}

fail() {
    echo "FAIL: $*"
    exit 1
}

# What the machine cannot give is said in one line before anything is
# made: with CI=true every test must run, so that is a failure.
if missing=$(user_namespace_missing); then
    [ "${CI:-}" = true ] && fail "sbuild's unshare mode cannot run here, and with CI=true every test must run: $missing"
    echo "SKIP: sbuild's unshare mode cannot run here: $missing"
    exit 77
fi

as_root rm -rf "$scratch"
mkdir -p "$scratch/build"
dsc=$(echo "$package_dir"/*.dsc)
[ -f "$dsc" ] || fail "no source package in $package_dir"
cp "$dsc" "$package_dir"/*.tar.* "$scratch/build/"

# The build root: made once per release, then only updated by sbuild's own
# apt-get update before it installs the build dependencies.
tarballs=/var/cache/kerbolin/sbuild
tarball=$tarballs/$suite-$build_arch.tar
if [ ! -f "$tarball" ]; then
    as_root mkdir -p "$tarballs"
    echo "Making the $suite build root $tarball"
    # mmdebstrap writes a tarball only to a name that ends in .tar; what
    # stands under the tarball's name but is not one goes. It hands apt a
    # hook "cat >&N" on a pipe of its own, which apt runs with /bin/sh;
    # dash reads only one digit there, so mmdebstrap starts with no file
    # open but the three standard ones (ctest and the lock leave others
    # open) and its pipe gets a low number. Its words go to a log, shown
    # in full where it fails.
    if ! as_root flock "$tarballs/.lock" bash -c 'for fd in /proc/self/fd/*; do
            fd=${fd##*/}; [ "$fd" -le 2 ] || eval "exec $fd>&-"; done
        [ -f "$1" ] || { rm -rf "$1" "$1.new.tar" &&
        mmdebstrap --mode=root --variant=buildd "$2" "$1.new.tar" "$3" && mv "$1.new.tar" "$1"; }' \
        sh "$tarball" "$suite" "$("$source/script/debian-root" mirror)" >"$scratch/mmdebstrap.log" 2>&1; then
        cat "$scratch/mmdebstrap.log"
        fail "mmdebstrap could not make the $suite build root"
    fi
fi

sbuild_options=(--chroot-mode=unshare --chroot="$tarball" --dist="$suite" --build="$build_arch" --host="$host_arch"
    --jobs=4 --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-apt-upgrade --no-apt-distupgrade
    --nolog)
# A cross build is one with the profile cross alone: sbuild's default for
# it adds nocheck (to DEB_BUILD_OPTIONS too, where that is not set), and
# the package's tests run under qemu-user instead.
[ "$host_arch" = "$build_arch" ] || sbuild_options+=(--profiles=cross)
# sbuild's unshare mode maps the build root's users onto the caller's
# subordinate ids in /etc/subuid and /etc/subgid, which a normal account
# has; root has none by default, so it gets a range of its own there for
# this build only, in a mount namespace of its own: the machine's files
# stay as they are.
if [ "$(id -u)" -eq 0 ] && ! grep -qs '^root:' /etc/subuid; then
    printf 'root:100000:65536\n' >"$scratch/subids"
    runner=(unshare --mount --propagation private sh -c \
        'mount --bind "$1" /etc/subuid && mount --bind "$1" /etc/subgid && shift && exec "$@"' sh "$scratch/subids")
else
    runner=()
fi
echo "Building $(basename "$dsc") for $host_arch in a clean $suite root"
if ! (cd "$scratch/build" && DEB_BUILD_OPTIONS="" DEB_BUILD_PROFILES="" "${runner[@]}" sbuild "${sbuild_options[@]}" "$(basename "$dsc")") \
        >"$scratch/sbuild.log" 2>&1; then
    cat "$scratch/sbuild.log"
    fail "sbuild could not build the package in a clean $suite root"
fi
grep -q '^Status: successful' "$scratch/sbuild.log" || { tail -n 40 "$scratch/sbuild.log"; fail "sbuild did not succeed"; }
deb=$(echo "$scratch"/build/kerbolin_*_"$host_arch".deb)
[ -f "$deb" ] || fail "sbuild made no package for $host_arch"
grep '^Build-Time:' "$scratch/sbuild.log" || true
# The build's own tests ran and passed.
tests_line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$scratch/sbuild.log" | tail -n 1)
echo "The build's tests: ${tests_line:-none}"
[[ "$tests_line" =~ ^100%\ tests\ passed,\ 0\ tests\ failed\ out\ of\ [1-9] ]] \
    || fail "the clean-root build ran no tests, or not all passed"

# The files, their modes and owners as the package built here has them.
reference=$(echo "$package_dir"/kerbolin_*.deb)
listing() { dpkg-deb --contents "$1" | awk '{ print $1, $2, $6 }'; }
diff <(listing "$reference") <(listing "$deb") || fail "the clean-root package's files differ from the package built here (< here, > clean root)"
# The dependencies are the release's; on the release the package here was
# built on, the same names.
depends_names() { dpkg-deb --field "$1" Depends | tr ',' '\n' | sed 's/(.*//; s/ //g'; }
echo "Depends: $(dpkg-deb --field "$deb" Depends)"
reference_suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
if [ "$suite" = "$reference_suite" ] && [ "$host_arch" = "$(dpkg-deb --field "$reference" Architecture)" ]; then
    diff <(depends_names "$reference") <(depends_names "$deb") || fail "the clean-root package depends on other packages"
fi
# blhc takes the architecture from sbuild's "Build Architecture", which in
# a cross build is the wrong one, and would hold the arm64 code to amd64's
# flags: the package's own is named.
blhc --all --arch="$host_arch" "$scratch/sbuild.log" || fail "blhc on the clean-root build log"

mkdir -p "$scratch/package"
cp "$deb" "$scratch/package/"
exec "$(dirname "${BASH_SOURCE[0]}")/install_test.sh" "$source/script/debian-root" "$suite" "$scratch/package" \
    "$scratch/install" "$title" ${arch:+"$arch"}
