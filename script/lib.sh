# Shared by script/run and script/test: install what is missing, build,
# and the steps of the tests.
# Sourced, not run.

KERBOLIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KERBOLIN_BUILD=${KERBOLIN_BUILD:-$KERBOLIN_ROOT/build}
KERBOLIN_SANITIZED_BUILD=${KERBOLIN_SANITIZED_BUILD:-$KERBOLIN_ROOT/build-asan}
KERBOLIN_MPFR_BUILD=${KERBOLIN_MPFR_BUILD:-$KERBOLIN_ROOT/build-mpfr}
KERBOLIN_ARM64_BUILD=${KERBOLIN_ARM64_BUILD:-$KERBOLIN_ROOT/build-arm64}

# The web edition's core.
source "$KERBOLIN_ROOT/script/lib/web.sh"
source "$KERBOLIN_ROOT/script/lib/web_page.sh"

# as_root COMMAND...: every step that needs root goes this one way: as it
# is for root, through sudo for anyone else. sudo never asks here (-n):
# need_root_access asked once, at the start, where a terminal can answer.
# sudo keeps only a few variables; the exported KERBOLIN_* and CI are
# handed on, since the steps read them.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        local name kept=()
        for name in $(compgen -e); do
            case $name in KERBOLIN_* | CI) kept+=("$name=${!name}") ;; esac
        done
        sudo -n -- env "${kept[@]}" "$@"
    fi
}

# apt_cache_of SUITE[-ARCH]: the folder that keeps the packages downloaded
# into the roots of that release (and architecture), made if need be; the
# runs that use it bind it as the root's download folder, one at a time
# (flock on its .lock, as apt itself locks it).
apt_cache_of() {
    local dir=${KERBOLIN_APT_CACHE:-/var/cache/kerbolin/apt}/$1
    as_root mkdir -p "$dir/partial" >&2
    echo "$dir"
}

# need_root_access WHAT: makes sure as_root will work, before anything is
# built; otherwise one line saying what is needed, and the script ends. A
# sudo that wants a password asks for it here, on the terminal.
need_root_access() {
    [ "$(id -u)" -eq 0 ] && return 0
    if command -v sudo > /dev/null && { sudo -n true 2> /dev/null || { [ -t 0 ] && sudo -v; }; }; then
        return 0
    fi
    echo "script/$(basename "$0"): $1 need root: run it as root, or as a user who may use sudo (from a terminal if sudo asks for a password)" >&2
    exit 1
}

# A password typed for sudo holds for some minutes only, and the steps
# that need root come late in a long run: sudo's time stamp is renewed
# while the script runs.
keep_root_access() {
    [ "$(id -u)" -eq 0 ] && return 0
    sudo -n true 2> /dev/null || return 0
    local script=$$
    ( while sleep 60 && kill -0 "$script" 2> /dev/null; do sudo -n -v || exit 0; done ) > /dev/null 2>&1 &
}

# wanted_packages PURPOSE...: the packages of script/packages for those
# purposes (run, test, cross, web) and this host's architecture, one a line,
# each once however many purposes name it.
wanted_packages() {
    local host
    host=$(dpkg --print-architecture)
    awk -v host="$host" -v purposes=" $* " '
        /^[[:space:]]*(#|$)/ { next }
        index(purposes, " " $1 " ") == 0 { next }
        $3 != "" && $3 != host && !($3 ~ /^!/ && substr($3, 2) != host) { next }
        !seen[$2]++ { print $2 }
    ' "$KERBOLIN_ROOT/script/packages"
}

# install_missing_packages PURPOSE... [-- PACKAGE...]: installs the packages
# of those purposes (and any named after --) that are not installed yet;
# does nothing, quickly, when all are there.
install_missing_packages() {
    local wanted=() missing=() purposes=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do purposes+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    mapfile -t wanted < <(wanted_packages "${purposes[@]}")
    wanted+=("$@")
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    need_root_access "the ${#missing[@]} missing packages"
    add_foreign_architectures "${missing[@]}"
    echo "Installing missing packages: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
}

# Packages named "name:arch" need dpkg to know that architecture first.
add_foreign_architectures() {
    local arch
    for arch in $(printf '%s\n' "$@" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
        if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            echo "Adding the architecture $arch to dpkg"
            as_root dpkg --add-architecture "$arch"
        fi
    done
}

# configure_project ON|OFF: configures $KERBOLIN_BUILD with or without the
# tests and benchmarks.
configure_project() {
    cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKERBOLIN_BUILD_TESTS="$1" -DKERBOLIN_BUILD_BENCHMARKS="$1"
}

# Configures (once) and builds the project into $KERBOLIN_BUILD, with its
# tests and benchmarks; a build folder that script/run made without them
# gets them now.
build_project() {
    grep -qx 'KERBOLIN_BUILD_TESTS:BOOL=ON' "$KERBOLIN_BUILD/CMakeCache.txt" 2> /dev/null || configure_project ON
    cmake --build "$KERBOLIN_BUILD" --parallel "$(nproc)"
}

# Builds the program alone into $KERBOLIN_BUILD: a new build folder is
# configured without the tests and benchmarks, which need the packages of
# script/test; one that has them keeps them.
build_program() {
    [ -f "$KERBOLIN_BUILD/CMakeCache.txt" ] || configure_project OFF
    cmake --build "$KERBOLIN_BUILD" --parallel "$(nproc)" --target kerbolin
}

# Configures (once) and builds the sanitizer build into
# $KERBOLIN_SANITIZED_BUILD: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, every finding fatal, with the fuzz targets;
# without the hardening flags (fortified calls hide accesses from
# AddressSanitizer) and without the benchmarks.
build_sanitized() {
    if [ ! -f "$KERBOLIN_SANITIZED_BUILD/CMakeCache.txt" ]; then
        CC=clang CXX=clang++ cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_SANITIZED_BUILD" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERBOLIN_HARDENING=OFF -DKERBOLIN_BUILD_FUZZERS=ON \
            -DKERBOLIN_BUILD_BENCHMARKS=OFF -DKERBOLIN_SANITIZE=ON
    fi
    cmake --build "$KERBOLIN_SANITIZED_BUILD" --parallel "$(nproc)"
}

# Builds the core and its tests with the MPFR arithmetic into
# $KERBOLIN_MPFR_BUILD and runs them: the same cents as the x87 gives.
test_core_on_mpfr() {
    if grep -qx 'KERBOLIN_ARITHMETIC_IN_USE:INTERNAL=mpfr' "$KERBOLIN_BUILD/CMakeCache.txt"; then
        skip_part --expected "the default build is on MPFR here (no x87)"
        return 0
    fi
    if [ ! -f "$KERBOLIN_MPFR_BUILD/CMakeCache.txt" ]; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_MPFR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DKERBOLIN_ARITHMETIC=mpfr -DKERBOLIN_BUILD_UI=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$KERBOLIN_MPFR_BUILD" --parallel "$(nproc)"
    ctest --test-dir "$KERBOLIN_MPFR_BUILD" -L unit --output-on-failure --parallel "$(nproc)" --timeout 600
}

# Cross-builds the whole program and its tests for arm64 into
# $KERBOLIN_ARM64_BUILD and runs them under qemu-aarch64: the unit, headless
# window and hardening tests on every run; the end-to-end groups whose
# outcome could differ with the processor against the arm64 program, and
# its package (built, checked and installed into an arm64 Debian root), on
# the first release only: they are slow under emulation and prove nothing
# new on the second. The cross build is for
# the hosts that script/packages has cross tools for; an arm64 machine
# builds and tests natively.
test_on_arm64() {
    if [ -z "$(wanted_packages cross)" ]; then
        skip_part --expected "no cross build on $(dpkg --print-architecture), which builds and tests natively"
        return 0
    fi
    if ! grep -qs '^KERBOLIN_BUILD_UI:BOOL=ON' "$KERBOLIN_ARM64_BUILD/CMakeCache.txt"; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_ARM64_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_TOOLCHAIN_FILE="$KERBOLIN_ROOT/cmake/aarch64-linux-gnu.cmake" \
            -DKERBOLIN_BUILD_UI=ON -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$KERBOLIN_ARM64_BUILD" --parallel "$(nproc)"
    local labels=('unit|ui|hardening') label
    if in_second_release_run; then
        echo "arm64: end-to-end and package tests left out on the second release; the first runs them"
    else
        labels+=(processor package)
    fi
    # One run per selection, each failing if it finds no test: a label that
    # went missing must not leave a part out silently.
    for label in "${labels[@]}"; do
        ctest --test-dir "$KERBOLIN_ARM64_BUILD" -L "$label" --no-tests=error --output-on-failure \
            --parallel "$(nproc)" --timeout 600
    done
}

# The steps of script/test, one function each.

# Runs every test of the build: unit, headless UI, package and end-to-end
# in a real X server.
test_project() {
    build_project
    ctest --test-dir "$KERBOLIN_BUILD" --output-on-failure --parallel "$(nproc)" --timeout 600
}

# Once more under AddressSanitizer and UndefinedBehaviorSanitizer: every
# fuzz target for a short while, then the unit and headless UI tests.
test_sanitized() {
    build_sanitized
    "$KERBOLIN_ROOT/script/fuzz" 20
    ctest --test-dir "$KERBOLIN_SANITIZED_BUILD" -L 'unit|ui' --output-on-failure --parallel "$(nproc)" --timeout 600
}

# script/run on a fresh machine: tests/script/fresh_run_test.sh, in a root
# of this host's release, on the first release only.
test_run_in_fresh_root() {
    first_release_only && return 0
    "$KERBOLIN_ROOT/tests/script/fresh_run_test.sh" "$(. /etc/os-release && echo "$VERSION_CODENAME")"
}

# On Debian 12 the whole suite runs again in a Debian 13 root, as a user of
# that release runs it: script/test in a fresh clone, as a normal user with
# sudo, made in the root (the run on Debian 12 is root's in CI, so both
# kinds of account are proved). The root comes with the packages already
# in, so it is made once and reused while the package list is unchanged. A
# Debian 13 machine runs the suite natively, so the run does not nest.
# KERBOLIN_SKIP_OTHER_RELEASE=1 leaves it out, except in CI.
test_on_debian_13() {
    debian_13_run_left_out "$(debian_release)" && return 0
    local root work="$KERBOLIN_BUILD/debian-13" packages
    # Packages of another architecture (name:arch) need that architecture
    # added first, which the root's recipe does not do; script/test inside
    # installs them on the throwaway overlay.
    mapfile -t packages < <(wanted_packages run test web cross | grep -v :)
    root=$(as_root "$KERBOLIN_ROOT/script/debian-root" path trixie sudo "${packages[@]}")
    as_root rm -rf "$work"
    mkdir -p "$work"
    git clone --quiet --no-hardlinks "$KERBOLIN_ROOT" "$work/kerbolin"
    if [ -n "$(git -C "$KERBOLIN_ROOT" status --porcelain --untracked-files=no)" ]; then
        echo "Debian 13 run: of the last commit; changes not committed are not in it"
    fi
    echo "Debian 13 run: script/test in $root as a user with sudo, on a clone of $(git -C "$work/kerbolin" log -1 --format='%h %s')"
    # The user inside has the uid of the clone's owner, or the first uid
    # of a normal account where that is root.
    local uid
    uid=$(stat -c %u "$work/kerbolin")
    [ "$uid" -ne 0 ] || { uid=1000 && as_root chown -R "$uid:$uid" "$work/kerbolin"; }
    as_root "$KERBOLIN_ROOT/script/debian-root" run "$root" --bind "$work/kerbolin:/kerbolin" -- \
        sh -c 'set -e
            useradd --create-home --uid "$1" --user-group --shell /bin/bash kerbolin
            echo "kerbolin ALL=(ALL:ALL) NOPASSWD: ALL" > /etc/sudoers.d/kerbolin
            chmod 0440 /etc/sudoers.d/kerbolin
            echo "127.0.1.1 $(hostname)" >> /etc/hosts  # sudo looks up its own host
            exec runuser -u kerbolin -- env KERBOLIN_SECOND_RELEASE_RUN=1 /kerbolin/script/test' \
        debian-13-run "$uid"
}

# debian_13_run_left_out RELEASE: true, after saying why, where a host of
# that Debian release leaves the Debian 13 run out.
debian_13_run_left_out() {
    case $1 in
        13) skip_part --expected "not needed here, this is Debian 13" ;;
        12)
            [ "${KERBOLIN_SKIP_OTHER_RELEASE:-}" = 1 ] && [ "${CI:-}" != true ] || return 1
            skip_part "left out (KERBOLIN_SKIP_OTHER_RELEASE=1)"
            ;;
        *) skip_part "not needed here, this is release ${1:-unknown}" ;;
    esac
}

# debian_release [OS_RELEASE]: the Debian release of this host (or of that
# os-release file): 12, 13, ...
debian_release() {
    (. "${1:-/etc/os-release}" && echo "${VERSION_ID:-}")
}

# True inside the run on the second release (above): a slow proof that says
# nothing new on a second release runs on the first only.
in_second_release_run() {
    [ "${KERBOLIN_SECOND_RELEASE_RUN:-}" = 1 ]
}

# Parts of script/test that left themselves out: "part: reason", those that
# must not in CI, and those that may.
KERBOLIN_SKIPPED=()
KERBOLIN_EXPECTED_SKIPS=()

# skip_part [--expected] REASON: the running part leaves itself out, saying
# why; --expected where that is right on this host (a proof for the first
# release only, in the run on the second).
skip_part() {
    local expected=
    [ "$1" = --expected ] && { expected=1; shift; }
    echo "$KERBOLIN_PART: $1"
    if [ -n "$expected" ]; then
        KERBOLIN_EXPECTED_SKIPS+=("$KERBOLIN_PART: $1")
    else
        KERBOLIN_SKIPPED+=("$KERBOLIN_PART: $1")
    fi
}

# first_release_only: in the run on the second release, leaves the running
# part out (true); such a part starts with "first_release_only && return 0".
first_release_only() {
    in_second_release_run && skip_part --expected "runs on the first release only"
}

# With CI=true every part of script/test must run: a part that leaves
# itself out unasked hides a whole piece of the suite while all looks green.
check_every_part_ran() {
    [ ${#KERBOLIN_EXPECTED_SKIPS[@]} -eq 0 ] || printf 'Left out as expected: %s\n' "${KERBOLIN_EXPECTED_SKIPS[@]}"
    [ ${#KERBOLIN_SKIPPED[@]} -eq 0 ] && return 0
    printf 'Left out: %s\n' "${KERBOLIN_SKIPPED[@]}"
    [ "${CI:-}" = true ] || return 0
    echo "With CI=true every part must run; the parts above left themselves out" >&2
    return 1
}

# timed NAME COMMAND...: runs COMMAND and notes how long it took under
# NAME; report_times (on exit) also tells how long a failed part ran.
KERBOLIN_TIMES=()
KERBOLIN_PART=
timed() {
    KERBOLIN_PART=$1 KERBOLIN_PART_START=$SECONDS
    shift
    "$@"
    KERBOLIN_TIMES+=("$(part_time "$KERBOLIN_PART")")
    KERBOLIN_PART=
}

part_time() {
    local took=$((SECONDS - KERBOLIN_PART_START))
    printf '%-34s %3d min %02d s' "$1" $((took / 60)) $((took % 60))
}

report_times() {
    [ -n "$KERBOLIN_PART" ] && KERBOLIN_TIMES+=("$(part_time "$KERBOLIN_PART (failed)")")
    [ ${#KERBOLIN_TIMES[@]} -eq 0 ] && return 0
    echo "Time of each part ($(. /etc/os-release && echo "$PRETTY_NAME"), $(nproc) processors):"
    printf '  %s\n' "${KERBOLIN_TIMES[@]}"
}
