# shellcheck shell=bash
# The steps of script/test, one function each. Sourced by script/lib.sh.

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

# script/run on a fresh machine: tests/script/fresh_run_test.sh, in a root
# of this host's release, on the first release only.
test_run_in_fresh_root() {
    first_release_only && return 0
    "$KERBOLIN_ROOT/tests/script/fresh_run_test.sh" "$(. /etc/os-release && echo "$VERSION_CODENAME")"
}
