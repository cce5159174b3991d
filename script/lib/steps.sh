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

# fuzz_target OUT TARGET SECONDS: runs the fuzz target OUT/TARGET for that
# many seconds on its seed corpus, which is only read; what it finds is
# kept in OUT/found/TARGET and grows from run to run. Fails at the first
# property that fails, with the input that broke it and the log's end.
fuzz_target() {
    local out=$1 target=$2 seconds=$3
    mkdir -p "$out/found/$target"
    if ! "$out/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/$target-" \
            "$out/found/$target" "$KERBOLIN_ROOT/fuzz/corpus/$target" > "$out/$target.log" 2>&1; then
        tail -n 40 "$out/$target.log"
        echo "fuzz target $target failed; its log is $out/$target.log" >&2
        return 1
    fi
    echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$out/$target.log")"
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

# The builds for other processors, each cross-built on an amd64 host with
# Debian's cross compiler and the target's multiarch libraries (the cross
# lines of script/packages) and tested where it runs:
#   arm64  under qemu-aarch64, on MPFR
#   armhf  under qemu-arm, on MPFR with GMP's 32-bit limbs
#   i386   by the kernel itself, on the x87 of 32-bit code (a long double
#          of 12 bytes, aligned to 4)
# The unit, headless window and hardening tests on every run; the
# end-to-end groups whose outcome could differ with the processor (arm64
# and i386) and the package (built, checked and installed into a Debian root of
# its architecture) on the first release only: they are slow under
# emulation and prove nothing new on the second. Another host builds and
# tests natively.
test_on_arm64() { test_other_processor arm64 "$KERBOLIN_ARM64_BUILD"; }
test_on_armhf() { test_other_processor armhf "$KERBOLIN_ARMHF_BUILD"; }
test_on_i386() {
    test_other_processor i386 "$KERBOLIN_I386_BUILD" || return 1
    [ -z "$(wanted_packages cross)" ] || differential_fuzz_on_i386 20
}

# The differential fuzz target on i386 for SECONDS: the x87 of 32-bit code
# against MPFR on GMP's 32-bit limbs, both natively, built with clang for
# i386 into $KERBOLIN_I386_FUZZ_BUILD under the sanitizers.
differential_fuzz_on_i386() {
    if [ ! -f "$KERBOLIN_I386_FUZZ_BUILD/CMakeCache.txt" ]; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_I386_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_TOOLCHAIN_FILE="$KERBOLIN_ROOT/cmake/${processor_toolchains[i386]}.cmake" \
            -DKERBOLIN_CROSS_CLANG=ON -DKERBOLIN_HARDENING=OFF -DKERBOLIN_SANITIZE=ON -DKERBOLIN_BUILD_FUZZERS=ON \
            -DKERBOLIN_BUILD_UI=OFF -DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$KERBOLIN_I386_FUZZ_BUILD" --parallel "$(nproc)" --target differential_fuzzer
    fuzz_target "$KERBOLIN_I386_FUZZ_BUILD/fuzz" differential_fuzzer "$1"
}

# The labels of each such build's tests and what its part does with each:
# runs it on every release, on the first only, or leaves it out, saying
# why. check_processor_labels holds the build to this list.
# shellcheck disable=SC2034 # read through the namerefs below
{
    arm64_labels_every_release=(unit ui hardening)
    arm64_labels_first_release=(processor package)
    declare -gA arm64_labels_left_out=(
        [e2e]="only its processor group runs under emulation (label processor)"
        [monkey]="random input for minutes, which says nothing new about the processor"
        [script]="the set-up scripts' logic, the same on every processor"
        [cleanroot]="the clean-root builds, arm64's among them, run from the build of the host"
        [web]="the web page, whose core is WebAssembly on every processor, in the host's browser"
    )
    armhf_labels_every_release=(unit ui hardening)
    armhf_labels_first_release=(package)
    declare -gA armhf_labels_left_out=(
        [e2e]="the end-to-end groups of another processor run on arm64; armhf's cents are its unit tests'"
        [processor]="the end-to-end groups of another processor run on arm64; armhf's cents are its unit tests'"
        [monkey]="random input for minutes, which says nothing new about the processor"
        [script]="the set-up scripts' logic, the same on every processor"
        [web]="the web page, whose core is WebAssembly on every processor, in the host's browser"
    )
    i386_labels_every_release=(unit ui hardening)
    i386_labels_first_release=(processor package)
    declare -gA i386_labels_left_out=(
        [e2e]="only its processor group runs for another processor (label processor)"
        [monkey]="random input for minutes, which says nothing new about the processor"
        [script]="the set-up scripts' logic, the same on every processor"
        [web]="the web page, whose core is WebAssembly on every processor, in the host's browser"
    )
}

# cmake/ toolchain file of each architecture.
declare -gA processor_toolchains=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf [i386]=i686-linux-gnu)

# test_other_processor ARCH BUILD: the part of ARCH, built into BUILD.
test_other_processor() {
    local arch=$1 build=$2
    if [ -z "$(wanted_packages cross)" ]; then
        skip_part --expected "no cross build on $(dpkg --print-architecture), which builds and tests natively"
        return 0
    fi
    if ! grep -qs '^KERBOLIN_BUILD_UI:BOOL=ON' "$build/CMakeCache.txt"; then
        cmake -S "$KERBOLIN_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_TOOLCHAIN_FILE="$KERBOLIN_ROOT/cmake/${processor_toolchains[$arch]}.cmake" \
            -DKERBOLIN_BUILD_UI=ON -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$build" --parallel "$(nproc)"
    local -n every="${arch}_labels_every_release" first="${arch}_labels_first_release" left_out="${arch}_labels_left_out"
    local labels=("${every[@]}") label
    if in_second_release_run; then
        echo "$arch: labels ${first[*]} left out on the second release; the first runs them"
    else
        labels+=("${first[@]}")
    fi
    check_processor_labels "$arch" "$build" "${labels[@]}" || return 1
    for label in "${!left_out[@]}"; do
        echo "$arch: label $label left out: ${left_out[$label]}"
    done
    ctest --test-dir "$build" -L "^($(IFS='|' && echo "${labels[*]}"))\$" --no-tests=error \
        --output-on-failure --parallel "$(nproc)" --timeout 600
}

# check_processor_labels ARCH BUILD LABEL...: true if every label of
# BUILD's tests is one ARCH's part runs or leaves out, and each LABEL has
# tests; otherwise says which is not, on stderr.
check_processor_labels() {
    local arch=$1 build=$2 found label status=0
    shift 2
    local -n every="${arch}_labels_every_release" first="${arch}_labels_first_release" left_out="${arch}_labels_left_out"
    found=$(ctest --test-dir "$build" --print-labels | sed -n 's/^  //p')
    for label in $found; do
        case " ${every[*]} ${first[*]} ${!left_out[*]} " in
            *" $label "*) ;;
            *)
                echo "$arch: the tests labelled $label are neither run nor left out here (script/lib/steps.sh)" >&2
                status=1
                ;;
        esac
    done
    for label in "$@"; do
        if ! grep -qx -- "$label" <<< "$found"; then
            echo "$arch: no test of $build is labelled $label" >&2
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
