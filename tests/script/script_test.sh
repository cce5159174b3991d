#!/usr/bin/env bash
# script_test.sh: the pure parts of script/lib.sh and script/debian-root,
# each over a table of cases: which packages a purpose and host get from
# the package list, which release runs the suite once more in a Debian 13
# root, that on CI a part that left itself out fails the run, what a user
# without root access is told, and which mirror the host's apt sources name.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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

# A copy of the scripts with a package list of our own, and a dpkg that
# tells the host architecture of $FAKE_HOST.
mkdir -p "$scratch/tree/script" "$scratch/bin"
cp -R "$source_dir/script/lib.sh" "$source_dir/script/lib" "$scratch/tree/script/"
cat > "$scratch/bin/dpkg" << 'EOF'
#!/bin/sh
[ "$1" = --print-architecture ] && echo "$FAKE_HOST"
EOF
chmod +x "$scratch/bin/dpkg"
cat > "$scratch/tree/script/packages" << 'EOF'
# A comment, then a blank line and one of spaces only

  # an indented comment
run    compiler
run    x87-only               amd64
run    portable-arithmetic    !amd64
test   checker
	
test   emulator:arm64         amd64
cross  cross-compiler         amd64
web    compiler
web    wasm-compiler
EOF

# wanted_packages: purposes, the host column, comments and blank lines.
packages_of() {
    (export PATH=$scratch/bin:$PATH FAKE_HOST=$1 && shift && source "$scratch/tree/script/lib.sh" && wanted_packages "$@" | tr '\n' ' ')
}
while IFS='|' read -r host purposes expected; do
    expect "wanted_packages $purposes on $host" "$expected" "$(packages_of "$host" $purposes)"
done << 'EOF'
amd64|run|compiler x87-only 
arm64|run|compiler portable-arithmetic 
amd64|test|checker emulator:arm64 
arm64|test|checker 
amd64|run test cross|compiler x87-only checker emulator:arm64 cross-compiler 
arm64|web|compiler wasm-compiler 
amd64|run web|compiler x87-only wasm-compiler 
arm64|cross|
amd64|nothing|
amd64||
EOF

# The real list: no empty name, nothing but package names, on either host.
for host in amd64 arm64; do
    real=$(export PATH=$scratch/bin:$PATH FAKE_HOST=$host && source "$source_dir/script/lib.sh" && wanted_packages run test cross web)
    expect "the package list on $host has names only" "" "$(grep -nvE '^[a-z0-9][a-z0-9.+-]+(:[a-z0-9]+)?$' <<< "$real")"
    expect "the package list on $host names packages for building" yes "$(grep -qx cmake <<< "$real" && echo yes)"
done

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
        [ $# -eq 0 ] || export "$@"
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
        [ $# -eq 0 ] || export "$@"
        source "$source_dir/script/lib.sh"
        KERBOLIN_PART="Build and tests"
        first_release_only > /dev/null && echo -n "first release only, "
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

# need_root_access as a normal user (id and sudo stood in for): on with
# sudo that asks nothing; otherwise, with no terminal to type a password
# at, one line and an end before anything else runs.
root_access() {
    (
        source "$source_dir/script/lib.sh"
        id() { echo 1000; }
        sudo() { [ "$SUDO_ANSWERS" = yes ]; }
        SUDO_ANSWERS=$1
        need_root_access "the 3 missing packages" 2>&1
        echo "went on"
    ) < /dev/null
}
expect "need_root_access with sudo" "went on" "$(root_access yes)"
expect "need_root_access without sudo" "script/$(basename "$0"): the 3 missing packages need root: run it as root, or as a user who may use sudo (from a terminal if sudo asks for a password)" "$(root_access no)"

# as_root for a normal user: through sudo, handing on CI and the exported
# KERBOLIN_ variables, which sudo would drop.
through_sudo() {
    (
        for name in $(compgen -e); do
            case $name in KERBOLIN_* | CI) unset "$name" ;; esac
        done
        export CI=true KERBOLIN_MIRROR=http://mirror.example/debian
        KERBOLIN_NOT_EXPORTED=1
        source "$source_dir/script/lib.sh"
        id() { echo 1000; }
        sudo() { echo "sudo $*"; }
        as_root apt-get update
    )
}
expect "as_root as a normal user" "sudo -n -- env CI=true KERBOLIN_MIRROR=http://mirror.example/debian apt-get update" \
    "$(through_sudo)"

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
