# Shared by script/run and script/test: install what is missing, build,
# and the steps of the tests.
# Sourced, not run.

KERBOLIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KERBOLIN_BUILD=${KERBOLIN_BUILD:-$KERBOLIN_ROOT/build}
KERBOLIN_SANITIZED_BUILD=${KERBOLIN_SANITIZED_BUILD:-$KERBOLIN_ROOT/build-asan}
KERBOLIN_MPFR_BUILD=${KERBOLIN_MPFR_BUILD:-$KERBOLIN_ROOT/build-mpfr}
KERBOLIN_ARM64_BUILD=${KERBOLIN_ARM64_BUILD:-$KERBOLIN_ROOT/build-arm64}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# wanted_packages PURPOSE...: the packages of script/packages for those
# purposes (run, test, cross) and this host's architecture, one a line.
wanted_packages() {
    local host
    host=$(dpkg --print-architecture)
    awk -v host="$host" -v purposes=" $* " '
        /^[[:space:]]*(#|$)/ { next }
        index(purposes, " " $1 " ") == 0 { next }
        $3 != "" && $3 != host && !($3 ~ /^!/ && substr($3, 2) != host) { next }
        { print $2 }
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

# Configures (once) and builds the project into $KERBOLIN_BUILD.
build_project() {
    if [ ! -f "$KERBOLIN_BUILD/CMakeCache.txt" ]; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$KERBOLIN_BUILD" --parallel "$(nproc)"
}

# Configures (once) and builds the sanitizer build into
# $KERBOLIN_SANITIZED_BUILD: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, every finding fatal, with the fuzz targets;
# without the hardening flags (fortified calls hide accesses from
# AddressSanitizer) and without the benchmarks.
build_sanitized() {
    if [ ! -f "$KERBOLIN_SANITIZED_BUILD/CMakeCache.txt" ]; then
        local sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
        CC=clang CXX=clang++ cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_SANITIZED_BUILD" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERBOLIN_HARDENING=OFF -DKERBOLIN_BUILD_FUZZERS=ON \
            -DKERBOLIN_BUILD_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS=$sanitizers" "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers"
    fi
    cmake --build "$KERBOLIN_SANITIZED_BUILD" --parallel "$(nproc)"
}

# Builds the core and its tests with the MPFR arithmetic into
# $KERBOLIN_MPFR_BUILD and runs them: the same cents as the x87 gives.
test_core_on_mpfr() {
    if grep -qx 'KERBOLIN_ARITHMETIC_IN_USE:INTERNAL=mpfr' "$KERBOLIN_BUILD/CMakeCache.txt"; then
        echo "Core on MPFR: left out, the default build is on MPFR here (no x87)"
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
        echo "arm64 cross build: not for this machine ($(dpkg --print-architecture)); it builds and tests natively"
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

# On Debian 12 the whole suite runs again in a Debian 13 root, as a user of
# that release runs it: script/test in a fresh clone. The root comes with
# the packages already in, so it is made once and reused while the package
# list is unchanged. A Debian 13 machine runs the suite natively, so the
# run does not nest. KERBOLIN_SKIP_OTHER_RELEASE=1 leaves it out, except in
# CI.
test_on_debian_13() {
    local release
    release=$(. /etc/os-release && echo "${VERSION_ID:-}")
    if [ "$release" != 12 ]; then
        echo "Debian 13 run: not needed here, this is release ${release:-unknown}"
        return 0
    fi
    if [ "${KERBOLIN_SKIP_OTHER_RELEASE:-}" = 1 ] && [ "${CI:-}" != true ]; then
        echo "Debian 13 run: left out (KERBOLIN_SKIP_OTHER_RELEASE=1)"
        return 0
    fi
    local root work="$KERBOLIN_BUILD/debian-13" packages
    # Packages of another architecture (name:arch) need that architecture
    # added first, which the root's recipe does not do; script/test inside
    # installs them on the throwaway overlay.
    mapfile -t packages < <(wanted_packages run test cross | grep -v :)
    root=$(as_root "$KERBOLIN_ROOT/script/debian-root" path trixie "${packages[@]}")
    as_root rm -rf "$work"
    mkdir -p "$work"
    git clone --quiet --no-hardlinks "$KERBOLIN_ROOT" "$work/kerbolin"
    if [ -n "$(git -C "$KERBOLIN_ROOT" status --porcelain --untracked-files=no)" ]; then
        echo "Debian 13 run: of the last commit; changes not committed are not in it"
    fi
    echo "Debian 13 run: script/test in $root, on a clone of $(git -C "$work/kerbolin" log -1 --format='%h %s')"
    as_root "$KERBOLIN_ROOT/script/debian-root" run "$root" --bind "$work/kerbolin:/kerbolin" -- \
        env KERBOLIN_SECOND_RELEASE_RUN=1 /kerbolin/script/test
}

# True inside the run on the second release (above): a slow proof that says
# nothing new on a second release runs on the first only.
in_second_release_run() {
    [ "${KERBOLIN_SECOND_RELEASE_RUN:-}" = 1 ]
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
