#!/usr/bin/env bash
# fresh_run_test.sh SUITE
#
# script/run on a fresh machine, as a user who only wants to run Kerbolin:
# in a minimal Debian root of SUITE (script/debian-root) it installs the
# packages for building and running and nothing more (none of the tests'
# tools but those the building tools need themselves), adds
# no architecture to dpkg, builds the program, and starts it; without a
# display the program says so in one German line and ends with 1. The
# checkout is the one this file is in, uncommitted changes included; the
# build goes to the root's own /tmp.
#
# The same file runs inside the root as "fresh_run_test.sh inside".
set -uo pipefail

readonly NO_DISPLAY="Kerbolin: Keine grafische Oberfläche erreichbar; das Programm braucht X11 oder Wayland."

inside() {
    # shellcheck source=SCRIPTDIR/../../script/lib.sh
    source /kerbolin/script/lib.sh
    local before needed problems=()
    before=$(installed)
    # What the run packages need, as apt reckons it beforehand: some test
    # tools come in anyway (python3 with ninja-build, dpkg-dev with
    # build-essential).
    apt-get update -q > /dev/null
    # shellcheck disable=SC2046 # one word a package
    needed=$(apt-get install -s --no-install-recommends $(wanted_packages run) | awk '$1 == "Inst" { print $2 }' | sort -u)
    KERBOLIN_BUILD=/tmp/build /kerbolin/script/run > /tmp/run.out 2> /tmp/run.err
    local status=$?
    if [ $status -ne 1 ] || [ "$(tail -n 1 /tmp/run.err)" != "$NO_DISPLAY" ]; then
        tail -n 40 /tmp/run.out /tmp/run.err
        problems+=("script/run ended with $status, and the last line on stderr was not the no-display line")
    fi
    local new test_only
    new=$(comm -13 <(echo "$before") <(installed))
    test_only=$(comm -23 <(wanted_packages test cross | sed 's/:.*//' | sort -u) <(wanted_packages run | sort -u))
    [ -z "$(comm -23 <(echo "$new") <(echo "$needed"))" ] \
        || problems+=("script/run installed more than the run packages need: $(comm -23 <(echo "$new") <(echo "$needed") | xargs)")
    [ -z "$(comm -13 <(installed) <(wanted_packages run | sort -u))" ] \
        || problems+=("script/run left out: $(comm -13 <(installed) <(wanted_packages run | sort -u) | xargs)")
    [ -z "$(dpkg --print-foreign-architectures)" ] \
        || problems+=("script/run added the architectures $(dpkg --print-foreign-architectures | xargs)")
    echo "script/run installed $(echo "$new" | wc -l) packages, of the tests' list:" \
        "$(comm -12 <(echo "$new") <(echo "$test_only") | xargs)"
    [ ${#problems[@]} -eq 0 ] || { printf 'FAIL: %s\n' "${problems[@]}"; exit 1; }
    exit 0
}

installed() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort -u
}

if [ "${1:-}" = inside ]; then
    inside
fi

suite=$1
source "$(dirname "${BASH_SOURCE[0]}")/../../script/lib.sh"
apt_cache=$(apt_cache_of "$suite")
# The root of the package's install test: a bare system.
root=$(as_root_for_roots "$KERBOLIN_ROOT/script/debian-root" path "$suite" ca-certificates) || { echo "FAIL: no $suite root"; exit 1; }
echo "script/run in a fresh $suite root ($root), from $KERBOLIN_ROOT"
# One run at a time per downloaded-package cache: apt locks it.
as_root_for_roots flock "$apt_cache/.lock" "$KERBOLIN_ROOT/script/debian-root" run "$root" --bind "$KERBOLIN_ROOT:/kerbolin" \
    --bind "$apt_cache:/var/cache/apt/archives" -- \
    bash /kerbolin/tests/script/fresh_run_test.sh inside
