#!/usr/bin/env bash
# script_test.sh: script/lib.sh and script/debian-root, each over a table
# of cases, with stand-ins for what would reach outside the run (dpkg, id,
# sudo, cmake, debootstrap): which packages a purpose and host get from the
# package list, which release runs the suite once more in a Debian 13
# root, that on CI a part that left itself out fails the run, that the
# core on MPFR is left out only on a host without the x87, when sudo
# may ask for a password and what a user without root access is told,
# what as_root hands on, which folders are refused, that the sudo
# refresher ends with the script, the test-build decision and the steps on
# a build without tests, the arm64 part's labels, the roots of each
# architecture, and which mirror the host's apt sources name.
# Each case runs in a subshell with its own PATH and environment.
# shellcheck disable=SC2030,SC2031
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# This may run inside the run on the second release; each case says which
# release run it is.
unset KERBOLIN_SECOND_RELEASE_RUN
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect WHAT EXPECTED ACTUAL
expect() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

# A copy of the scripts with a package list of our own, and stand-ins on
# PATH: dpkg tells the host architecture $FAKE_HOST, id the user id
# $FAKE_UID, and sudo notes each call in $SUDO_LOG and answers as
# $SUDO_ANSWERS says (yes: without a password; password: once it asked
# for one; no: never).
mkdir -p "$scratch/tree/script" "$scratch/bin"
cp -r "$source_dir/script/lib.sh" "$source_dir/script/lib" "$scratch/tree/script/"
cat > "$scratch/bin/dpkg" << 'EOF'
#!/bin/sh
[ "$1" = --print-architecture ] && echo "$FAKE_HOST"
EOF
cat > "$scratch/bin/id" << 'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
cat > "$scratch/bin/sudo" << 'EOF'
#!/bin/sh
echo "sudo $*" >> "$SUDO_LOG"
case $SUDO_ANSWERS in
    yes) exit 0 ;;
    password) [ "$1" = -v ] ;;  # only after asking for the password
    *) exit 1 ;;
esac
EOF
chmod +x "$scratch/bin/dpkg" "$scratch/bin/id" "$scratch/bin/sudo"
cat > "$scratch/tree/script/packages" << 'EOF'
# A comment, then a blank line and one of spaces only

  # an indented comment
run    compiler
run    x87-only               amd64
run    portable-arithmetic    !amd64
test   checker
	
test   emulator:arm64         amd64
test   node-packager          unless-command=fake-present-command
test   archive-tool           unless-command=fake-absent-command
cross  cross-compiler         amd64
cross  debian/control:arm64   amd64
web    compiler
web    wasm-compiler
EOF

# Build-Depends as debian/control writes them: across lines, with
# versions, choices, architectures, profiles and comments.
mkdir -p "$scratch/tree/debian"
cat > "$scratch/tree/debian/control" << 'EOF'
Source: example
Build-Depends: debhelper-compat (= 13),
               builder (>= 3.25),
# a comment inside the field
               generator | other-generator,
               x87-headers [amd64 i386], portable-library-dev [!amd64],
               cross-tool <cross>, checked-tool <!nocheck>, checked-data-dev:native <!nocheck>,
Build-Depends-Indep: documentation-tool
Standards-Version: 4.6.2

Package: example
Depends: ${shlibs:Depends}, runtime-library
Recommends: recommended-extra
EOF

# wanted_packages: for "run" debian/control's build dependencies without
# the tests' and the package's own dependencies, for "test" the build
# dependencies with the tests', for "debian/control:ARCH" those of a cross
# build (the -dev packages of ARCH); the purposes, the host column, a
# command already there from elsewhere (but for a fresh root), comments and
# blank lines.
printf '#!/bin/sh\n' > "$scratch/bin/fake-present-command"
chmod +x "$scratch/bin/fake-present-command"
packages_of() {
    # shellcheck source=/dev/null # a copy of script/lib.sh
    (export PATH=$scratch/bin:$PATH FAKE_HOST=$1 && shift && source "$scratch/tree/script/lib.sh" && wanted_packages "$@" | tr '\n' ' ')
}
while IFS='|' read -r host purposes expected; do
    # shellcheck disable=SC2086 # one word a purpose
    expect "wanted_packages $purposes on $host" "$expected" "$(packages_of "$host" $purposes)"
done << 'EOF'
amd64|run|builder generator x87-headers runtime-library recommended-extra compiler x87-only 
arm64|run|builder generator portable-library-dev runtime-library recommended-extra compiler portable-arithmetic 
amd64|test|debhelper builder generator x87-headers checked-tool checked-data-dev checker emulator:arm64 archive-tool 
arm64|test|debhelper builder generator portable-library-dev checked-tool checked-data-dev checker archive-tool 
amd64|--fresh test|debhelper builder generator x87-headers checked-tool checked-data-dev checker emulator:arm64 node-packager archive-tool 
amd64|run test cross|builder generator x87-headers runtime-library recommended-extra debhelper checked-tool checked-data-dev compiler x87-only checker emulator:arm64 archive-tool cross-compiler portable-library-dev:arm64 cross-tool 
amd64|cross|cross-compiler builder generator portable-library-dev:arm64 cross-tool checked-tool checked-data-dev 
arm64|web|compiler wasm-compiler 
amd64|run web|builder generator x87-headers runtime-library recommended-extra compiler x87-only wasm-compiler 
arm64|cross|
amd64|nothing|
amd64||
EOF

# The real list: no empty name, nothing but package names, on either host.
for host in amd64 arm64; do
    real=$(export PATH=$scratch/bin:$PATH FAKE_HOST=$host && source "$source_dir/script/lib.sh" && wanted_packages run test cross web)
    expect "the package list on $host has names only" "" "$(grep -nvE '^[a-z0-9][a-z0-9.+-]+(:[a-z0-9]+)?$' <<< "$real")"
    expect "the package list on $host names packages for building" yes "$(grep -qx cmake <<< "$real" && echo yes)"
    # The portable arithmetic is the default where there is no x87.
    expect "the run packages on $host name MPFR where its arithmetic needs it" "$([ "$host" = amd64 ] || echo libmpfr-dev)" \
        "$(export PATH=$scratch/bin:$PATH FAKE_HOST=$host && source "$source_dir/script/lib.sh" && wanted_packages run | grep -x libmpfr-dev)"
done

# What the real list gives script/run on each kind of host: the default
# arithmetic is the x87 on amd64 and MPFR on every other processor, which
# script/run must install to build there, and script/test's cross build
# is amd64's alone. Rows: the host, whether its run set has MPFR, whether
# it has a cross set.
while IFS='|' read -r host mpfr cross; do
    run=$(export PATH=$scratch/bin:$PATH FAKE_HOST=$host && source "$source_dir/script/lib.sh" && wanted_packages run)
    crossing=$(export PATH=$scratch/bin:$PATH FAKE_HOST=$host && source "$source_dir/script/lib.sh" && wanted_packages cross)
    expect "script/run's packages on $host: MPFR, the default arithmetic there" "$mpfr" \
        "$(grep -qx libmpfr-dev <<< "$run" && echo MPFR || echo 'no MPFR')"
    expect "script/test's cross build on $host" "$cross" "$([ -n "$crossing" ] && echo cross || echo 'no cross')"
done << 'EOF'
amd64|no MPFR|cross
arm64|MPFR|no cross
riscv64|MPFR|no cross
ppc64el|MPFR|no cross
EOF

# The release decision: which host leaves the Debian 13 run out, and
# whether CI counts that against the run.
printf 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\nVERSION_ID="12"\nVERSION_CODENAME=bookworm\n' > "$scratch/os-12"
printf 'PRETTY_NAME="Debian GNU/Linux 13 (trixie)"\nVERSION_ID="13"\nVERSION_CODENAME=trixie\n' > "$scratch/os-13"
printf 'PRETTY_NAME="Debian GNU/Linux forky/sid"\nVERSION_CODENAME=forky\n' > "$scratch/os-testing"
# decision OS_RELEASE ENVIRONMENT...: "run", or what was left out and how CI takes it.
decision() {
    local os=$1; shift
    (
        unset CI KERBOLIN_SKIP_OTHER_RELEASE KERBOLIN_SECOND_RELEASE_RUN
        [ $# -eq 0 ] || export "${@?}"
        # shellcheck source=SCRIPTDIR/../../script/lib.sh
        source "$source_dir/script/lib.sh"
        KERBOLIN_PART="Debian 13 run"
        debian_13_run_left_out "$(debian_release "$scratch/$os")" > /dev/null || { echo run; exit; }
        echo "left out (${KERBOLIN_SKIPPED[*]:-}${KERBOLIN_EXPECTED_SKIPS[*]:+as expected: ${KERBOLIN_EXPECTED_SKIPS[*]}})," \
            "CI $(CI=true check_every_part_ran > /dev/null 2>&1 && echo passes || echo fails)"
    )
}
while IFS='|' read -r os environment expected; do
    # shellcheck disable=SC2086 # one word a variable
    expect "Debian 13 run on $os with ${environment:-nothing set}" "$expected" "$(decision "$os" $environment)"
done << 'EOF'
os-12||run
os-12|KERBOLIN_SKIP_OTHER_RELEASE=1|left out (Debian 13 run: left out (KERBOLIN_SKIP_OTHER_RELEASE=1)), CI fails
os-12|KERBOLIN_SKIP_OTHER_RELEASE=1 CI=true|run
os-12|KERBOLIN_SKIP_OTHER_RELEASE=0|run
os-13||left out (as expected: Debian 13 run: not needed here, this is Debian 13), CI passes
os-13|KERBOLIN_SECOND_RELEASE_RUN=1 CI=true|left out (as expected: Debian 13 run: not needed here, this is Debian 13), CI passes
os-testing||left out (Debian 13 run: not needed here, this is release unknown), CI fails
EOF

# With CI=true a part that left itself out fails the run, one left out as
# expected does not; without CI both only say so.
every_part() {
    (
        unset CI KERBOLIN_SECOND_RELEASE_RUN
        [ $# -eq 0 ] || export "${@?}"
        # shellcheck source=SCRIPTDIR/../../script/lib.sh
        source "$source_dir/script/lib.sh"
        KERBOLIN_PART="Build and tests"
        first_release_only > /dev/null && echo -n "first release only, "
        # shellcheck disable=SC2034 # read by skip_part
        KERBOLIN_PART="Core on MPFR"
        [ "${LEAVE_OUT:-}" = 1 ] && skip_part "no MPFR here" > /dev/null
        check_every_part_ran 2>&1 | tr '\n' ' '
        echo "${PIPESTATUS[0]}"
    )
}
while IFS='|' read -r environment expected; do
    # shellcheck disable=SC2086 # one word a variable
    expect "check_every_part_ran with ${environment:-nothing set}" "$expected" "$(every_part $environment)"
done << 'EOF'
CI=true|0
CI=true LEAVE_OUT=1|Left out: Core on MPFR: no MPFR here With CI=true every part must run; the parts above left themselves out 1
LEAVE_OUT=1|Left out: Core on MPFR: no MPFR here 0
CI=true KERBOLIN_SECOND_RELEASE_RUN=1|first release only, Left out as expected: Build and tests: runs on the first release only 0
CI=true KERBOLIN_SECOND_RELEASE_RUN=1 LEAVE_OUT=1|first release only, Left out as expected: Build and tests: runs on the first release only Left out: Core on MPFR: no MPFR here With CI=true every part must run; the parts above left themselves out 1
EOF

# The core on MPFR: left out as expected only where the default build is
# on MPFR for want of an x87; on an x87 host that build fails the part.
core_on_mpfr() {
    (
        unset CI KERBOLIN_SECOND_RELEASE_RUN
        export PATH=$scratch/bin:$PATH FAKE_HOST=$1
        source "$source_dir/script/lib.sh"
        KERBOLIN_BUILD=$scratch/core-$1-$2 KERBOLIN_MPFR_BUILD=$scratch/core-$1-$2-mpfr
        mkdir -p "$KERBOLIN_BUILD"
        echo "KERBOLIN_ARITHMETIC_IN_USE:INTERNAL=$2" > "$KERBOLIN_BUILD/CMakeCache.txt"
        tested=no
        cmake() { :; }
        ctest() { tested=yes; }
        KERBOLIN_PART="Core on MPFR"
        if test_core_on_mpfr > /dev/null 2> "$scratch/core-errors"; then outcome=passes; else outcome=fails; fi
        echo "$outcome, MPFR tested: $tested, CI $(CI=true check_every_part_ran > /dev/null 2>&1 && echo passes || echo fails)$(sed 's/^/: /' "$scratch/core-errors")"
    )
}
while IFS='|' read -r host arithmetic expected; do
    expect "Core on MPFR on $host with a default build on $arithmetic" "$expected" "$(core_on_mpfr "$host" "$arithmetic")"
done << 'EOF'
amd64|x87|passes, MPFR tested: yes, CI passes
arm64|mpfr|passes, MPFR tested: no, CI passes
riscv64|mpfr|passes, MPFR tested: no, CI passes
amd64|mpfr|fails, MPFR tested: no, CI passes: Core on MPFR: the default build is on MPFR, but amd64 has the x87, which would go untested (configure it with KERBOLIN_ARITHMETIC empty or x87)
i386|mpfr|fails, MPFR tested: no, CI passes: Core on MPFR: the default build is on MPFR, but i386 has the x87, which would go untested (configure it with KERBOLIN_ARITHMETIC empty or x87)
EOF

# need_root_access as a normal user whose sudo wants a password: it asks
# (sudo -v) when its input is a terminal, whatever its output goes to, as
# in "script/test | tee log"; without a terminal, one line and an end
# before anything else runs. The terminal is a pseudo-terminal of script(1).
cat > "$scratch/need-root" << 'EOF'
#!/usr/bin/env bash
# need-root SOURCE_DIR OUT: need_root_access's line and "went on" into OUT.
source "$1/script/lib.sh"
need_root_access "the 3 missing packages" 2>> "$2"
echo "went on" >> "$2"
EOF
chmod +x "$scratch/need-root"
# asked SUDO_ANSWERS WHERE REDIRECTIONS: how often need_root_access had
# sudo ask for a password, and what it said, with its input from WHERE
# ("terminal", or "none": /dev/null) and, at the terminal, with those
# redirections of the shell's there.
asked() {
    local answers=$1 where=$2 redirect=$3 out=$scratch/need-root.out
    : > "$out"
    export PATH=$scratch/bin:$PATH FAKE_UID=1000 SUDO_ANSWERS=$answers SUDO_LOG=$scratch/need-root.sudo
    : > "$SUDO_LOG"
    if [ "$where" = terminal ]; then
        script -q -e -c "$scratch/need-root $source_dir $out $redirect" /dev/null < /dev/null > /dev/null 2>&1
    else
        "$scratch/need-root" "$source_dir" "$out" < /dev/null 2>&1 | cat > /dev/null
    fi
    echo "$(grep -c -- '^sudo -v' "$SUDO_LOG") password prompt(s): $(cat "$out")"
}
need_root_line="script/need-root: the 3 missing packages need root: run it as root, or as a user who may use sudo (from a terminal if sudo asks for a password)"
while IFS=';' read -r answers where redirect expected; do
    expect "need_root_access, sudo answering $answers, input from $where, output ${redirect:-to it}" \
        "${expected/NEED_ROOT/$need_root_line}" "$(asked "$answers" "$where" "$redirect")"
done << 'EOF'
password;terminal;;1 password prompt(s): went on
password;terminal;| cat;1 password prompt(s): went on
password;terminal;> /dev/null;1 password prompt(s): went on
password;none;;0 password prompt(s): NEED_ROOT
no;terminal;;1 password prompt(s): NEED_ROOT
yes;none;;0 password prompt(s): went on
no;none;;0 password prompt(s): NEED_ROOT
EOF

# as_root: as it is for root; through sudo for a normal user, handing on
# only the exported variables the step names (sudo would drop them all).
# Rows: uid, variables exported, variables set only, the call, what ran.
through_sudo() {
    local uid=$1 exported=$2 set_only=$3 call=$4
    (
        for name in $(compgen -e); do
            case $name in KERBOLIN_* | CI) unset "$name" ;; esac
        done
        local assignments
        read -r -a assignments <<< "$exported"
        [ ${#assignments[@]} -eq 0 ] || export "${assignments[@]?}"
        read -r -a assignments <<< "$set_only"
        [ ${#assignments[@]} -eq 0 ] || declare "${assignments[@]?}"
        export PATH=$scratch/bin:$PATH FAKE_UID=$uid SUDO_ANSWERS=yes SUDO_LOG=$scratch/sudo.log
        # shellcheck source=SCRIPTDIR/../../script/lib.sh
        source "$source_dir/script/lib.sh"
        : > "$SUDO_LOG"
        # shellcheck disable=SC2086 # one word an argument
        $call
        cat "$SUDO_LOG"
    )
}
while IFS='|' read -r uid exported set_only call expected; do
    expect "$call as uid $uid with ${exported:-nothing} exported${set_only:+, $set_only set}" "$expected" \
        "$(through_sudo "$uid" "$exported" "$set_only" "$call")"
done << 'EOF'
1000|CI=true KERBOLIN_MIRROR=http://m.example KERBOLIN_BUILD=/b||as_root apt-get update|sudo -n -- env apt-get update
1000|CI=true KERBOLIN_MIRROR=http://m.example KERBOLIN_BUILD=/b||as_root_for_roots debian-root path|sudo -n -- env KERBOLIN_MIRROR=http://m.example CI=true debian-root path
1000|KERBOLIN_ROOTS=/srv/roots|CI=true|as_root_for_roots debian-root path|sudo -n -- env KERBOLIN_ROOTS=/srv/roots debian-root path
1000||KERBOLIN_MIRROR=http://m.example|as_root --keep KERBOLIN_MIRROR env|sudo -n -- env env
0|CI=true||as_root_for_roots echo ran|ran
EOF

# The folders removed as root at times: each absolute and not /, told in
# one line before anything runs; the roots' one also without blanks, which
# debootstrap cannot take. script/lib.sh checks them all, debian-root its
# own. Rows: the program, the variable, its value, the end of the line
# (empty: accepted).
folder_check() {
    local program=$1 name=$2 value=$3
    (
        for variable in $(compgen -e); do
            case $variable in KERBOLIN_*) unset "$variable" ;; esac
        done
        export "$name=$value"
        if [ "$program" = lib.sh ]; then
            # shellcheck source=SCRIPTDIR/../../script/lib.sh
            source "$source_dir/script/lib.sh" 2>&1
        else
            { KERBOLIN_MIRROR=http://m.example "$source_dir/script/debian-root" mirror > /dev/null; } 2>&1
        fi
    )
    echo "status $?"
}
while IFS='|' read -r program name value expected; do
    prefix=$0
    [ "$program" = lib.sh ] || prefix=$source_dir/script/debian-root
    if [ -n "$expected" ]; then
        expected="$prefix: $name must be $expected, not '$value'"$'\n'"status 1"
    else
        expected="status 0"
    fi
    expect "$program with $name='$value'" "$expected" "$(folder_check "$program" "$name" "$value")"
done << 'EOF'
lib.sh|KERBOLIN_BUILD|build|an absolute folder
lib.sh|KERBOLIN_BUILD|/|a folder other than /
lib.sh|KERBOLIN_SANITIZED_BUILD|/tmp/..|a folder other than /
lib.sh|KERBOLIN_MPFR_BUILD|//|a folder other than /
lib.sh|KERBOLIN_ARM64_BUILD|./build-arm64|an absolute folder
lib.sh|KERBOLIN_APT_CACHE|var/cache|an absolute folder
lib.sh|KERBOLIN_ROOTS|/|a folder other than /
lib.sh|KERBOLIN_ROOTS|/srv/kerbolin roots|a folder without blanks, commas or colons
lib.sh|KERBOLIN_BUILD|/srv/a build folder|
lib.sh|KERBOLIN_ROOTS||
debian-root|KERBOLIN_ROOTS|/.|a folder other than /
debian-root|KERBOLIN_ROOTS|roots|an absolute folder
debian-root|KERBOLIN_ROOTS|/srv/roots,upperdir=/|a folder without blanks, commas or colons
debian-root|KERBOLIN_ROOTS|/srv/roots|
EOF

# The steps on build folders made here, with cmake stood in for (it notes
# its calls) and the real ctest: build_project and build_program decide
# whether the build has its tests; each step's ctest fails where the build
# has none; the arm64 part runs the labels it must and no other.
#
# builds_in DIR STATE...: build folders in DIR for the steps (build, asan,
# mpfr, arm64, armhf, i386), each with a CMakeCache.txt holding STATE's lines and the
# tests of tests.cmake in DIR; a checkout beside them with the real
# package lists and a fuzz script that only says it ran, and an i386 fuzz
# target that notes it ran.
builds_in() {
    local dir=$1 build
    shift
    for build in build asan mpfr arm64 armhf i386; do
        mkdir -p "$dir/$build"
        printf '%s\n' "$@" > "$dir/$build/CMakeCache.txt"
        echo "include(\"$dir/tests.cmake\")" > "$dir/$build/CTestTestfile.cmake"
    done
    mkdir -p "$dir/root/script" "$dir/root/debian"
    cp "$source_dir/script/packages" "$dir/root/script/"
    cp "$source_dir/debian/control" "$dir/root/debian/"
    printf '#!/bin/sh\necho "fuzzing $*"\n' > "$dir/root/script/fuzz"
    mkdir -p "$dir/i386-fuzz/fuzz"
    printf '#!/bin/sh\necho differential_fuzzer >> "%s/ran"\necho "Done 1 runs in 1 second(s)"\n' "$dir" \
        > "$dir/i386-fuzz/fuzz/differential_fuzzer"
    chmod +x "$dir/root/script/fuzz" "$dir/i386-fuzz/fuzz/differential_fuzzer"
}
# in_builds DIR COMMAND...: COMMAND with script/lib.sh on the builds in
# DIR, on an amd64 host, with cmake noting its calls in DIR/cmake.log.
in_builds() {
    local dir=$1
    shift
    (
        export PATH=$scratch/bin:$PATH FAKE_HOST=amd64
        export KERBOLIN_BUILD=$dir/build KERBOLIN_SANITIZED_BUILD=$dir/asan KERBOLIN_MPFR_BUILD=$dir/mpfr \
            KERBOLIN_ARM64_BUILD=$dir/arm64 KERBOLIN_ARMHF_BUILD=$dir/armhf KERBOLIN_I386_BUILD=$dir/i386 \
            KERBOLIN_I386_FUZZ_BUILD=$dir/i386-fuzz
        # shellcheck source=SCRIPTDIR/../../script/lib.sh
        source "$source_dir/script/lib.sh"
        KERBOLIN_ROOT=$dir/root
        # shellcheck disable=SC2317 # called by the steps
        cmake() { echo "cmake $*" >> "$dir/cmake.log"; }
        # shellcheck disable=SC2034 # read by skip_part
        KERBOLIN_PART=$1
        "$@"
    )
}

# The test-build decision: which configure a build folder gets, by what
# it held before. Rows: what the cache held, the function, the options of
# the configure it ran (none: it kept the configuration).
while IFS='|' read -r state function expected; do
    dir=$(mktemp -d "$scratch/decision.XXXXXX")
    builds_in "$dir"
    if [ "$state" = "no build" ]; then rm "$dir/build/CMakeCache.txt"; else echo "$state" > "$dir/build/CMakeCache.txt"; fi
    in_builds "$dir" "$function" > /dev/null 2>&1
    configured=$(grep -o -- '-DKERBOLIN_BUILD_TESTS=[A-Z]* -DKERBOLIN_BUILD_BENCHMARKS=[A-Z]*' "$dir/cmake.log")
    expect "$function on a build folder with $state" "$expected" "${configured:-none}"
done << 'EOF'
no build|build_program|-DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
no build|build_project|-DKERBOLIN_BUILD_TESTS=ON -DKERBOLIN_BUILD_BENCHMARKS=ON
KERBOLIN_BUILD_TESTS:BOOL=OFF|build_project|-DKERBOLIN_BUILD_TESTS=ON -DKERBOLIN_BUILD_BENCHMARKS=ON
KERBOLIN_BUILD_TESTS:BOOL=ON|build_project|none
KERBOLIN_BUILD_TESTS:BOOL=ON|build_program|none
KERBOLIN_BUILD_TESTS:BOOL=OFF|build_program|none
EOF

# A build that has no tests (as script/run leaves build/) fails each step
# that runs tests, saying so, where ctest alone would pass.
dir=$scratch/no-tests
builds_in "$dir" KERBOLIN_BUILD_TESTS:BOOL=ON KERBOLIN_ARITHMETIC_IN_USE:INTERNAL=x87 KERBOLIN_BUILD_UI:BOOL=ON
: > "$dir/tests.cmake"
for step in test_project test_sanitized test_core_on_mpfr test_on_arm64 test_on_armhf test_on_i386; do
    output=$(in_builds "$dir" "$step" 2>&1)
    status=$?
    said=$(grep -c -e 'No tests were found' -e 'no test of .* is labelled' <<< "$output")
    expect "$step on a build without tests" "fails, saying so" \
        "$([ $status -ne 0 ] && echo fails || echo "passes ($output)")$([ "$said" -gt 0 ] && echo ", saying so")"
done

# The parts of the other processors: the labels each runs on each release,
# out of a build with one test a label (two for the end-to-end tests, one
# of them in the processor group), and a build with a label the part does
# not know or without one it runs. Rows: the processor, the release run,
# the labels beyond the usual ones, those missing, the tests that ran (or
# the failure).
processor_runs() {
    local arch=$1 release=$2 extra=$3 absent=$4 dir label
    dir=$(mktemp -d "$scratch/$arch.XXXXXX")
    builds_in "$dir" KERBOLIN_BUILD_UI:BOOL=ON
    for label in unit ui hardening package script "e2e;monkey" "e2e;processor" e2e $extra; do
        case " $absent " in *" $label "*) continue ;; esac
        name=t_${label//;/_}
        printf 'add_test(%s "/bin/sh" "-c" "echo %s >> %s/ran")\nset_tests_properties(%s PROPERTIES LABELS "%s")\n' \
            "$name" "$name" "$dir" "$name" "$label" >> "$dir/tests.cmake"
    done
    (
        [ "$release" = first ] || export KERBOLIN_SECOND_RELEASE_RUN=1
        in_builds "$dir" "test_on_$arch" > "$dir/out" 2>&1
    ) || { echo "fails: $(grep "^$arch: .*label" "$dir/out" | grep -v "^$arch: label .* left out: " | sed "s|$dir/$arch|DIR|" | tr '\n' ' ')"; return; }
    echo "ran: $(sort "$dir/ran" | tr '\n' ' ')"
}
while IFS='|' read -r arch release extra absent expected; do
    expect "the $arch part on the $release release${extra:+ with $extra}${absent:+ without $absent}" "$expected" \
        "$(processor_runs "$arch" "$release" "$extra" "$absent")"
done << 'EOF'
arm64|first|||ran: t_e2e_processor t_hardening t_package t_ui t_unit 
arm64|second|||ran: t_hardening t_ui t_unit 
arm64|first|speed||fails: arm64: the tests labelled speed are neither run nor left out here (script/lib/steps.sh) 
arm64|first||hardening|fails: arm64: no test of DIR is labelled hardening 
arm64|second||e2e;processor|ran: t_hardening t_ui t_unit 
arm64|first||e2e;processor|fails: arm64: no test of DIR is labelled processor 
armhf|first|||ran: t_hardening t_package t_ui t_unit 
armhf|second|||ran: t_hardening t_ui t_unit 
armhf|first||package|fails: armhf: no test of DIR is labelled package 
i386|first|||ran: differential_fuzzer t_e2e_processor t_hardening t_package t_ui t_unit 
i386|second|||ran: differential_fuzzer t_hardening t_ui t_unit 
i386|first|cleanroot||fails: i386: the tests labelled cleanroot are neither run nor left out here (script/lib/steps.sh) 
EOF

# The renewal of sudo's time stamp ends with the script, however that ends;
# while the script runs, it renews. The script below keeps root access,
# tells its refresher's process, and ends as the case says once told to.
cat > "$scratch/keeps-root" << 'EOF'
#!/usr/bin/env bash
# keeps-root SOURCE_DIR DIR: keep_root_access, its refresher's process id
# into DIR/refresher, then an end as $ENDING says once DIR/end appears.
set -euo pipefail
source "$1/script/lib.sh"
keep_root_access
# It waits in the shell itself (read on a FIFO nobody writes to), never
# with a child in the foreground: bash goes on after Ctrl+C whenever such
# a child has just ended by itself, taking it to have handled the signal.
mkfifo "$2/never"
exec 3<> "$2/never"
nap() { read -r -t "$1" -u 3 || true; }
echo "$KERBOLIN_REFRESHER" > "$2/refresher.partial"
mv "$2/refresher.partial" "$2/refresher"
until [ -e "$2/end" ]; do nap 0.01; done
case $ENDING in
    exit) exit 0 ;;
    failure) false ;;
esac
until false; do nap 600; done
EOF
chmod +x "$scratch/keeps-root"
# wait_until WHAT COMMAND...: true once COMMAND is, checked every 10 ms; on
# a failure after 60 s, says what was awaited.
wait_until() {
    local what=$1 tries=6000
    shift
    until "$@"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || { echo "never: $what"; return 1; }
        sleep 0.01
    done
}
renewals() { grep -c -- '^sudo -n -v' "$1/sudo.log"; }
# nothing_left DIR: no process runs with the environment of DIR's case.
nothing_left() { ! grep -qsz -- "^SUDO_LOG=$1/sudo.log\$" /proc/[0-9]*/environ; }
at_least_renewals() { [ "$(renewals "$1")" -ge "$2" ]; }
# gone PID: the process has ended (a zombie that nobody reaped yet is as
# good as gone: it runs nothing).
gone() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2> /dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ]
}
# give_up SCRIPT: a case that failed stops what it started (the script's
# process group), so that the next ones run as before.
give_up() { kill -KILL -- "-$1" 2> /dev/null; }
# ends_with ENDING SIGNAL SECONDS: what came of the refresher when the
# script ended as ENDING says (by SIGNAL, sent to the script alone, or to
# its whole process group as a terminal's Ctrl+C is: the script runs in a
# group of its own, with every signal as at a terminal, none ignored as in
# a script's background or under nohup), renewing every SECONDS: with a
# long period only the script's end can stop it; with a short one it is
# seen renewing first.
ends_with() {
    local ending=$1 signal=$2 seconds=$3 dir script refresher
    dir=$(mktemp -d "$scratch/refresher.XXXXXX")
    : > "$dir/sudo.log"
    PATH=$scratch/bin:$PATH FAKE_UID=1000 SUDO_ANSWERS=yes SUDO_LOG=$dir/sudo.log ENDING=$ending \
        KERBOLIN_SUDO_REFRESH_SECONDS=$seconds env --default-signal \
        setsid "$scratch/keeps-root" "$source_dir" "$dir" > "$dir/out" 2>&1 &
    script=$!
    wait_until "the refresher started" test -e "$dir/refresher" || { give_up "$script"; return; }
    refresher=$(cat "$dir/refresher")
    if [ "$seconds" != 600 ]; then
        wait_until "two renewals" at_least_renewals "$dir" 2 || { give_up "$script"; return; }
    fi
    touch "$dir/end"
    case $signal in
        -) ;;
        INT) kill -INT -- "-$script" ;;
        *) kill "-$signal" "$script" ;;
    esac
    wait_until "the script ended" gone "$script" || { give_up "$script"; return; }
    wait "$script" 2> /dev/null
    wait_until "the refresher ended with the script" gone "$refresher" || { give_up "$script"; return; }
    wait_until "nothing the script started still runs" nothing_left "$dir" || { give_up "$script"; return; }
    renewals "$dir" > "$dir/count"
    echo "$ending ${signal/-/without a signal}" > "$dir/case"
    echo "ended"
}
while IFS='|' read -r ending signal seconds; do
    expect "the sudo refresher after the script's $ending (${signal/-/no signal})" ended "$(ends_with "$ending" "$signal" "$seconds")"
done << 'EOF'
exit|-|600
failure|-|600
signal|TERM|600
signal|HUP|600
signal|INT|600
signal|KILL|0.05
exit|-|0.05
EOF
# Nothing a refresher left behind renews: each count holds while the
# cases after it ran.
for dir in "$scratch"/refresher.*; do
    [ -e "$dir/case" ] || continue  # a case that failed, as said above
    expect "renewals after the refresher ended ($(cat "$dir/case"))" "$(cat "$dir/count")" "$(renewals "$dir")"
done

# The Debian roots of each architecture (debian-root path --arch): the
# folder's name carries the architecture, a root of one architecture is
# never given for another's, and one of the same recipe is made once; an
# architecture dpkg does not know ends with status 77 and the reason. Made
# as root (id stood in for) by a debootstrap that only notes its
# architecture in the root, on a host of the architecture asked for, so
# that nothing needs emulation; in a cache of the test's own.
cat > "$scratch/bin/debootstrap" << 'EOF'
#!/usr/bin/env bash
# The root (the last but one argument) holds the architecture asked for.
arch=host
for argument; do
    case $argument in --arch=*) arch=${argument#--arch=} ;; esac
done
target=${*: -2:1}
mkdir -p "$target"
echo "$arch" > "$target/made-for"
echo "debootstrap $*" >> "$KERBOLIN_ROOTS/debootstrap.log"
EOF
cat > "$scratch/bin/apt-get" << 'EOF'
#!/bin/sh
echo "apt-get must not run here: $*" >&2
exit 1
EOF
chmod +x "$scratch/bin/debootstrap" "$scratch/bin/apt-get"
roots=$scratch/roots
mkdir -p "$roots"
# An old root of another recipe, unused for three weeks, goes when a root
# is made; one used a day ago stays.
mkdir -p "$roots/bookworm-unused" "$roots/bookworm-in-use"
touch -d '21 days ago' "$roots/bookworm-unused/.complete"
touch -d '1 day ago' "$roots/bookworm-in-use/.complete"
# root_for HOST ARGUMENTS...: the root debian-root path gave (its folder's
# name, the key shown as KEY), what it was made for, and how many roots
# debootstrap has made so far; or the status and the message.
root_for() {
    local host=$1 dir status
    shift
    dir=$(PATH=$scratch/bin:$PATH FAKE_HOST=$host FAKE_UID=0 KERBOLIN_ROOTS=$roots KERBOLIN_MIRROR=http://m.example \
        "$source_dir/script/debian-root" path "$@" 2> "$scratch/root_for.err")
    status=$?
    [ $status -eq 0 ] || { echo "status $status: $(grep -v '^dpkg-architecture' "$scratch/root_for.err")"; return; }
    echo "$dir" >> "$scratch/roots.given"
    echo "${dir#"$roots"/}" | sed -E 's/-[0-9a-f]{16}$/-KEY/'
    echo "made for $(cat "$dir/made-for"), $(wc -l < "$roots/debootstrap.log") made"
}
while IFS='|' read -r host arguments expected; do
    # shellcheck disable=SC2086 # one word an argument
    expect "debian-root path $arguments on $host" "$expected" "$(root_for "$host" $arguments | tr '\n' ' ')"
done << 'EOF'
amd64|bookworm|bookworm-KEY made for host, 1 made 
amd64|--arch amd64 bookworm|bookworm-amd64-KEY made for amd64, 2 made 
arm64|--arch arm64 bookworm|bookworm-arm64-KEY made for arm64, 3 made 
arm64|--arch arm64 bookworm|bookworm-arm64-KEY made for arm64, 3 made 
riscv64|--arch riscv64 bookworm|bookworm-riscv64-KEY made for riscv64, 4 made 
amd64|--arch nosuch bookworm|status 77: debian-root: this machine cannot run nosuch programs: dpkg does not know the architecture 
EOF
expect "each architecture a root of its own" "4 roots for 5 requests" \
    "$(sort -u "$scratch/roots.given" | wc -l) roots for $(wc -l < "$scratch/roots.given") requests"
expect "the roots left in the cache" "bookworm-KEY bookworm-amd64-KEY bookworm-arm64-KEY bookworm-in-use bookworm-riscv64-KEY" \
    "$(find "$roots" -mindepth 1 -maxdepth 1 -type d -not -name '.*' -printf '%f\n' | sed -E 's/-[0-9a-f]{16}$/-KEY/' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"

# The mirror from the host's apt sources: the Debian archive of the host's
# release, not its security archive nor another vendor's; deb822 and
# one-line files; KERBOLIN_MIRROR over all; the default where none is named.
mkdir "$scratch/sources"
cat > "$scratch/sources/debian.sources" << 'EOF'
Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb-src
URIs: http://sources.example/debian
Suites: bookworm

# Types: deb
# URIs: http://commented.example/debian
Types: deb deb-src
URIs: http://proxy.example:3142/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
cat > "$scratch/sources/vendor.sources" << 'EOF'
Types: deb
URIs: https://vendor.example/node
Suites: nodistro
Components: main
EOF
cat > "$scratch/sources/disabled.sources" << 'EOF'
Types: deb
URIs: http://disabled.example/debian
Suites: bookworm
Enabled: no
EOF
cat > "$scratch/sources/sources.list" << 'EOF'
# deb http://commented.example/debian bookworm main
deb http://security.example/debian-security bookworm-security main
deb-src http://sources.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian/ bookworm main contrib
deb http://later.example/debian bookworm main
EOF
cat > "$scratch/sources/other.list" << 'EOF'
deb https://vendor.example/apt cloud-bookworm main
deb http://updates.example/debian trixie-updates main
EOF
# The rows speak of the sources files; a mirror the caller chose would win.
unset KERBOLIN_MIRROR
mirror_of() {
    (cd "$scratch/sources" && "$source_dir/script/debian-root" mirror "$@")
}
while IFS='|' read -r release files expected; do
    # shellcheck disable=SC2086 # one word a file
    expect "mirror of $release in $files" "$expected" "$(mirror_of "$release" $files)"
done << 'EOF'
bookworm|debian.sources|http://proxy.example:3142/debian
bookworm|vendor.sources disabled.sources debian.sources|http://proxy.example:3142/debian
bookworm|sources.list|http://mirror.example/debian/
bookworm|other.list sources.list|http://mirror.example/debian/
trixie|other.list sources.list|http://updates.example/debian
trixie|sources.list vendor.sources|http://deb.debian.org/debian
bookworm|vendor.sources disabled.sources|http://deb.debian.org/debian
EOF
expect "KERBOLIN_MIRROR over the sources" http://chosen.example/debian \
    "$(KERBOLIN_MIRROR=http://chosen.example/debian mirror_of bookworm sources.list)"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "All checks of the scripts passed"
