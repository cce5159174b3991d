# shellcheck shell=bash
# The parts of script/test: each timed, each able to leave itself out with
# a reason, and with CI=true a check that every part ran. Sourced by
# script/lib.sh.

# Parts of script/test that left themselves out: "part: reason", those that
# must not in CI, and those that may.
KERBOLIN_SKIPPED=()
KERBOLIN_EXPECTED_SKIPS=()

# skip_part [--expected] REASON: the running part leaves itself out, saying
# why; --expected where that is right on this host (a proof for the first
# release only, in the run on the second).
skip_part() {
    local expected=
    [ "$1" = --expected ] && { expected=1; shift; }
    echo "$KERBOLIN_PART: $1"
    if [ -n "$expected" ]; then
        KERBOLIN_EXPECTED_SKIPS+=("$KERBOLIN_PART: $1")
    else
        KERBOLIN_SKIPPED+=("$KERBOLIN_PART: $1")
    fi
}

# first_release_only: in the run on the second release, leaves the running
# part out (true); such a part starts with "first_release_only && return 0".
first_release_only() {
    in_second_release_run && skip_part --expected "runs on the first release only"
}

# With CI=true every part of script/test must run: a part that leaves
# itself out unasked hides a whole piece of the suite while all looks green.
check_every_part_ran() {
    [ ${#KERBOLIN_EXPECTED_SKIPS[@]} -eq 0 ] || printf 'Left out as expected: %s\n' "${KERBOLIN_EXPECTED_SKIPS[@]}"
    [ ${#KERBOLIN_SKIPPED[@]} -eq 0 ] && return 0
    printf 'Left out: %s\n' "${KERBOLIN_SKIPPED[@]}"
    [ "${CI:-}" = true ] || return 0
    echo "With CI=true every part must run; the parts above left themselves out" >&2
    return 1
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
