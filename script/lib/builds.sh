# shellcheck shell=bash
# The build folders: the program alone, with its tests, and the sanitizer
# build. Sourced by script/lib.sh.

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
