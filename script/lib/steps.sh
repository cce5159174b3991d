# shellcheck shell=bash
# The steps of script/test, one function each. Sourced by script/lib.sh.

# Runs every test of the build: unit, headless UI, package and end-to-end
# in a real X server. Every ctest here fails where it finds no test: a
# build without its tests must not pass as tested.
test_project() {
    build_project
    ctest --test-dir "$KERBOLIN_BUILD" --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 600
}

# Once more under AddressSanitizer and UndefinedBehaviorSanitizer: every
# fuzz target for a short while, then the unit and headless UI tests.
test_sanitized() {
    build_sanitized
    "$KERBOLIN_ROOT/script/fuzz" 20
    ctest --test-dir "$KERBOLIN_SANITIZED_BUILD" -L 'unit|ui' --no-tests=error --output-on-failure \
        --parallel "$(nproc)" --timeout 600
}

# Builds the core and its tests with the MPFR arithmetic into
# $KERBOLIN_MPFR_BUILD and runs them: the same cents as the x87 gives.
# Left out only where the default build is on MPFR because the host has no
# x87; on an x87 host such a build fails the part, since it leaves the x87
# untested.
test_core_on_mpfr() {
    if grep -qx 'KERBOLIN_ARITHMETIC_IN_USE:INTERNAL=mpfr' "$KERBOLIN_BUILD/CMakeCache.txt"; then
        local host
        host=$(dpkg --print-architecture)
        case $host in
            amd64 | i386)
                echo "$KERBOLIN_PART: the default build is on MPFR, but $host has the x87, which would go untested (configure it with KERBOLIN_ARITHMETIC empty or x87)" >&2
                return 1
                ;;
        esac
        skip_part --expected "the default build is on MPFR here (no x87)"
        return 0
    fi
    if [ ! -f "$KERBOLIN_MPFR_BUILD/CMakeCache.txt" ]; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_MPFR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DKERBOLIN_ARITHMETIC=mpfr -DKERBOLIN_BUILD_UI=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$KERBOLIN_MPFR_BUILD" --parallel "$(nproc)"
    ctest --test-dir "$KERBOLIN_MPFR_BUILD" -L unit --no-tests=error --output-on-failure --parallel "$(nproc)" \
        --timeout 600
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
    local labels=("${arm64_labels_every_release[@]}") label
    if in_second_release_run; then
        echo "arm64: end-to-end and package tests left out on the second release; the first runs them"
    else
        labels+=("${arm64_labels_first_release[@]}")
    fi
    check_arm64_labels "$KERBOLIN_ARM64_BUILD" "${labels[@]}" || return 1
    for label in "${!arm64_labels_left_out[@]}"; do
        echo "arm64: label $label left out: ${arm64_labels_left_out[$label]}"
    done
    ctest --test-dir "$KERBOLIN_ARM64_BUILD" -L "^($(IFS='|' && echo "${labels[*]}"))\$" --no-tests=error \
        --output-on-failure --parallel "$(nproc)" --timeout 600
}

# The labels of the arm64 build's tests and what the part does with each:
# runs it on every release, on the first only, or leaves it out, saying
# why. check_arm64_labels holds the build to this list.
arm64_labels_every_release=(unit ui hardening)
arm64_labels_first_release=(processor package)
declare -gA arm64_labels_left_out=(
    [e2e]="only its processor group runs under emulation (label processor)"
    [monkey]="random input for minutes, which says nothing new about the processor"
    [script]="the set-up scripts' logic, the same on every processor"
    [cleanroot]="the clean-root builds, arm64's among them, run from the build of the host"
    [web]="the web page, whose core is WebAssembly on every processor, in the host's browser"
)

# check_arm64_labels BUILD LABEL...: true if every label of BUILD's tests
# is one the part runs or leaves out, and each LABEL has tests; otherwise
# says which is not, on stderr.
check_arm64_labels() {
    local build=$1 found label status=0
    shift
    found=$(ctest --test-dir "$build" --print-labels | sed -n 's/^  //p')
    for label in $found; do
        case " ${arm64_labels_every_release[*]} ${arm64_labels_first_release[*]} ${!arm64_labels_left_out[*]} " in
            *" $label "*) ;;
            *)
                echo "arm64: the tests labelled $label are neither run nor left out here (script/lib/steps.sh)" >&2
                status=1
                ;;
        esac
    done
    for label in "$@"; do
        if ! grep -qx -- "$label" <<< "$found"; then
            echo "arm64: no test of $build is labelled $label" >&2
            status=1
        fi
    done
    return $status
}

# script/run on a fresh machine: tests/script/fresh_run_test.sh, in a root
# of this host's release, on the first release only.
test_run_in_fresh_root() {
    first_release_only && return 0
    "$KERBOLIN_ROOT/tests/script/fresh_run_test.sh" "$(. /etc/os-release && echo "$VERSION_CODENAME")"
}
