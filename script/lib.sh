# Shared by script/run and script/test: install what is missing, then build.
# Sourced, not run.

KERBOLIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KERBOLIN_BUILD=${KERBOLIN_BUILD:-$KERBOLIN_ROOT/build}
KERBOLIN_SANITIZED_BUILD=${KERBOLIN_SANITIZED_BUILD:-$KERBOLIN_ROOT/build-asan}
KERBOLIN_MPFR_BUILD=${KERBOLIN_MPFR_BUILD:-$KERBOLIN_ROOT/build-mpfr}
KERBOLIN_ARM64_BUILD=${KERBOLIN_ARM64_BUILD:-$KERBOLIN_ROOT/build-arm64}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages of script/packages (plus any given as arguments)
# that are not installed yet; does nothing, quickly, when all are there.
install_missing_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -e '^#' -e '^$' "$KERBOLIN_ROOT/script/packages")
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
    if [ ! -f "$KERBOLIN_MPFR_BUILD/CMakeCache.txt" ]; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_MPFR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DKERBOLIN_ARITHMETIC=mpfr -DKERBOLIN_BUILD_UI=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$KERBOLIN_MPFR_BUILD" --parallel "$(nproc)"
    ctest --test-dir "$KERBOLIN_MPFR_BUILD" -L unit --output-on-failure --parallel "$(nproc)" --timeout 600
}

# Cross-builds the core and its tests for arm64 into $KERBOLIN_ARM64_BUILD
# and runs them under qemu-aarch64.
test_core_on_arm64() {
    if [ ! -f "$KERBOLIN_ARM64_BUILD/CMakeCache.txt" ]; then
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_ARM64_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_TOOLCHAIN_FILE="$KERBOLIN_ROOT/cmake/aarch64-linux-gnu.cmake" \
            -DKERBOLIN_BUILD_UI=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
    fi
    cmake --build "$KERBOLIN_ARM64_BUILD" --parallel "$(nproc)"
    ctest --test-dir "$KERBOLIN_ARM64_BUILD" -L unit --output-on-failure --parallel "$(nproc)" --timeout 600
}
