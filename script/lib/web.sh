# shellcheck shell=bash
# The web edition's core: GMP and MPFR for WebAssembly from Debian's source
# packages (cached), the core and its tests built with emscripten into
# $KERBOLIN_WEB_BUILD and run under node. Sourced by script/lib.sh.

KERBOLIN_WEB_BUILD=${KERBOLIN_WEB_BUILD:-$KERBOLIN_ROOT/build-web}
KERBOLIN_WASM_CACHE=${KERBOLIN_WASM_CACHE:-/var/cache/kerbolin/wasm}
check_folders KERBOLIN_WEB_BUILD KERBOLIN_WASM_CACHE

# emscripten 3.1.6 fetches with node's own fetch where node has one, which
# node 18 and later have; the module then cannot read its own file.
web_node_options() {
    case $(emcc -dumpversion 2> /dev/null) in
        3.1.[0-9] | 3.1.[0-9].*) echo "--no-experimental-fetch" ;;
    esac
}

# web_environment: what emscripten's tools and the tests under node need
# from the environment. Debian's node finds Debian's node modules (acorn,
# which emcc runs) by itself; another node is shown where they are.
web_environment() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    local options
    options=$(web_node_options)
    [ -z "$options" ] || export NODE_OPTIONS="$options${NODE_OPTIONS:+ $NODE_OPTIONS}"
}

# web_apt DIR ARG...: apt-get/apt-cache (the first ARG) with a private
# configuration in DIR: only the deb-src entry of this release's mirror,
# with their own lists and download folder, so that the machine's sources
# stay as they are and no root is needed.
web_apt() {
    local dir=$1 tool=$2
    shift 2
    "$tool" -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/sources.list.d" \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Dir::State::Status=/var/lib/dpkg/status \
        -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

# web_source_versions DIR: "gmp VERSION" and "mpfr4 VERSION" of the source
# packages this release's mirror has, read into DIR's private lists.
web_source_versions() {
    local dir=$1 release
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/sources.list.d"
    echo "deb-src $("$KERBOLIN_ROOT/script/debian-root" mirror) $release main" > "$dir/sources.list"
    # Offline, the lists of the last run name the versions.
    web_apt "$dir" apt-get update -qq >&2 || [ -n "$(ls "$dir/lists"/*Sources* 2> /dev/null)" ] || return 1
    local pkg
    for pkg in gmp mpfr4; do
        echo "$pkg $(web_apt "$dir" apt-cache showsrc --only-source "$pkg" | awk '/^Version:/ { print $2; exit }')"
    done
}

# web_build_gmp_mpfr SRC PREFIX: builds the unpacked sources of gmp and
# mpfr4 in SRC into PREFIX, static, for wasm32. Progress goes to stderr.
web_build_gmp_mpfr() {
    local src=$1 prefix=$2 jobs build
    jobs=$(nproc)
    build=$(gcc -dumpmachine)
    # Optimised for size: the page carries and compiles the WebAssembly at
    # every start, and the core computes as fast as with -O2. No debug
    # information and no folder names in the objects.
    local flags="-Os -g0 -ffile-prefix-map=$src=."
    # Debian's tarball leaves out doc/ (the manual's licence is not free
    # enough for Debian), and Debian regenerates configure without it; here
    # the generated files are edited in the same way instead of running
    # autoreconf. wasm32's long has 32 bits; limbs of 64 bits hold the
    # core's significand in one: the generic C code's long long, no assembly.
    (cd "$src"/gmp-*/ &&
        grep -q ' doc/Makefile' configure &&
        sed -i 's| doc/Makefile||' configure &&
        sed -i 's/^\(SUBDIRS = .*\) doc$/\1/' Makefile.in &&
        emconfigure ./configure --host=none --build="$build" --prefix="$prefix" \
            --disable-shared --enable-static --disable-assembly --disable-cxx \
            limb_standard=longlong CC_FOR_BUILD=gcc CFLAGS="$flags" &&
        emmake make -j"$jobs" &&
        emmake make install &&
        grep -q '^#define GMP_LIMB_BITS *64$' "$prefix/include/gmp.h") >&2 || return 1
    (cd "$src"/mpfr4-*/ &&
        emconfigure ./configure --host=wasm32-unknown-emscripten --build="$build" --prefix="$prefix" \
            --disable-shared --enable-static --disable-thread-safe --with-gmp="$prefix" CFLAGS="$flags" &&
        emmake make -j"$jobs" -C src &&
        emmake make -C src install) >&2 || return 1
}

# web_deps: prints the folder of GMP and MPFR for wasm32 (include/, lib/),
# built from Debian's source packages of this release the first time and
# cached in $KERBOLIN_WASM_CACHE under the versions of emscripten, GMP and
# MPFR and this recipe. A lock keeps two runs from building it at once.
web_deps() {
    local work=$KERBOLIN_WEB_BUILD/deps versions key dir
    web_environment
    versions=$(web_source_versions "$work/apt") || { echo "GMP and MPFR: no source packages found" >&2; return 1; }
    key=$({ emcc -dumpversion; echo "$versions"; declare -f web_build_gmp_mpfr; } | sha256sum | cut -c1-12)
    key="emscripten-$(emcc -dumpversion)_$(echo "$versions" | awk '{ print $1 "-" $2 }' | tr -c 'A-Za-z0-9.+\n-' '_' |
        paste -sd_)_$key"
    dir=$KERBOLIN_WASM_CACHE/$key
    if [ ! -f "$dir/complete" ]; then
        as_root mkdir -p "$KERBOLIN_WASM_CACHE" >&2
        [ -e "$KERBOLIN_WASM_CACHE/.lock" ] || as_root touch "$KERBOLIN_WASM_CACHE/.lock"
        (
            flock 9 || exit 1
            [ -f "$dir/complete" ] && exit 0
            echo "GMP and MPFR for wasm32: building ($key)" >&2
            rm -rf "$work/src" "$work/prefix" && mkdir -p "$work/src" &&
                (cd "$work/src" && web_apt "$work/apt" apt-get source -qq gmp mpfr4 >&2) &&
                web_build_gmp_mpfr "$work/src" "$work/prefix" &&
                as_root rm -rf "$dir.new" && as_root cp -R "$work/prefix" "$dir.new" &&
                as_root touch "$dir.new/complete" && as_root rm -rf "$dir" && as_root mv "$dir.new" "$dir" &&
                rm -rf "$work/src" "$work/prefix"
        ) 9< "$KERBOLIN_WASM_CACHE/.lock" || return 1
    fi
    echo "$dir"
}

# web_googletest: prints the folder of GoogleTest built with emscripten from
# Debian's sources (/usr/src/googletest), in $KERBOLIN_WEB_BUILD.
web_googletest() {
    local dir=$KERBOLIN_WEB_BUILD/googletest
    if [ ! -f "$dir/complete" ]; then
        { emcmake cmake -S /usr/src/googletest -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$dir" \
            -DCMAKE_CXX_FLAGS="-fwasm-exceptions -ffile-prefix-map=/usr/src/googletest=." &&
            cmake --build "$dir/build" --parallel "$(nproc)" &&
            cmake --install "$dir/build" && touch "$dir/complete"; } >&2 || return 1
    fi
    echo "$dir"
}

# build_web [tests]: configures and builds $KERBOLIN_WEB_BUILD with
# emscripten: the core with the MPFR backend and the module for the page;
# with "tests" (or in a folder that has them) also the core's tests and its
# side of bench/web_core_bench.mjs, which need GoogleTest (the test
# packages).
build_web() {
    web_environment
    local tests=OFF deps roots emulator
    if [ "${1:-}" = tests ] || grep -qx 'KERBOLIN_BUILD_TESTS:BOOL=ON' "$KERBOLIN_WEB_BUILD/CMakeCache.txt" 2> /dev/null; then
        tests=ON
    fi
    deps=$(web_deps) || return 1
    roots=$deps
    if [ "$tests" = ON ]; then
        roots="$roots;$(web_googletest)" || return 1
    fi
    # The test programs run under node, which emcmake's default runner calls
    # with a flag newer versions reject.
    emulator=$(command -v node)
    [ -z "$(web_node_options)" ] || emulator="$emulator;$(web_node_options)"
    # The libraries are looked up again on every configure: a new version
    # of GMP or MPFR is in another folder.
    emcmake cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKERBOLIN_ARITHMETIC=mpfr -DKERBOLIN_BUILD_UI=OFF -DKERBOLIN_BUILD_TESTS="$tests" \
        -DKERBOLIN_BUILD_BENCHMARKS="$tests" -UGMP_LIBRARY -U'KERBOLIN_MPFR_*' -UGTest_DIR \
        -DCMAKE_FIND_ROOT_PATH="$roots" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" > /dev/null &&
        cmake --build "$KERBOLIN_WEB_BUILD" --parallel "$(nproc)"
}

# test_web: builds $KERBOLIN_WEB_BUILD and runs its tests under node: the
# core's unit tests (the exhaustive cents among them) and the module's.
test_web() {
    build_web tests &&
        ctest --test-dir "$KERBOLIN_WEB_BUILD" -L 'unit|web' --no-tests=error --output-on-failure \
            --parallel "$(nproc)" --timeout 900
}
