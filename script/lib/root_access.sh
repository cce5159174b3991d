# shellcheck shell=bash
# Root for the steps that need it: as it is for root, through sudo for a
# normal user, asked for once at the start and kept fresh while the script
# runs. Sourced by script/lib.sh.

# as_root [--keep NAME,...] COMMAND...: every step that needs root goes
# this one way: as it is for root, through sudo for anyone else. sudo never
# asks here (-n): need_root_access asked once, at the start, where a
# terminal can answer. sudo keeps only a few variables of its own; a step
# that reads others names them with --keep, and those of them that are
# exported are handed on (as they would reach the step run by root).
as_root() {
    local names=()
    if [ "${1:-}" = --keep ]; then
        IFS=, read -r -a names <<< "$2"
        shift 2
    fi
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        local name kept=()
        for name in "${names[@]}"; do
            if compgen -e | grep -qx -- "$name"; then
                kept+=("$name=${!name}")
            fi
        done
        sudo -n -- env "${kept[@]}" "$@"
    fi
}

# as_root_for_roots COMMAND...: as_root for a command that runs
# script/debian-root, handing on what that reads from the environment.
as_root_for_roots() {
    as_root --keep KERBOLIN_ROOTS,KERBOLIN_MIRROR,CI "$@"
}

# apt_cache_of SUITE[-ARCH]: the folder that keeps the packages downloaded
# into the roots of that release (and architecture), made if need be; the
# runs that use it bind it as the root's download folder, one at a time
# (flock on its .lock, as apt itself locks it).
apt_cache_of() {
    local dir=$KERBOLIN_APT_CACHE/$1
    as_root mkdir -p "$dir/partial" >&2
    echo "$dir"
}

# need_root_access WHAT: makes sure as_root will work, before anything is
# built; otherwise one line saying what is needed, and the script ends. A
# sudo that wants a password asks for it here, when the input is a
# terminal (wherever the output goes: script/test | tee log asks too).
need_root_access() {
    [ "$(id -u)" -eq 0 ] && return 0
    if command -v sudo > /dev/null && { sudo -n true 2> /dev/null || { [ -t 0 ] && sudo -v; }; }; then
        return 0
    fi
    echo "script/$(basename "$0"): $1 need root: run it as root, or as a user who may use sudo (from a terminal if sudo asks for a password)" >&2
    exit 1
}

# A password typed for sudo holds for some minutes only, and the steps
# that need root come late in a long run: sudo's time stamp is renewed
# every $KERBOLIN_SUDO_REFRESH_SECONDS (60) while the script runs. The
# renewal stops when the script ends: on its way out (at_exit), or, where
# it could not say so (SIGKILL), at the next renewal, which finds it gone.
KERBOLIN_REFRESHER=
keep_root_access() {
    [ "$(id -u)" -eq 0 ] && return 0
    sudo -n true 2> /dev/null || return 0
    refresh_root_access "$$" "${KERBOLIN_SUDO_REFRESH_SECONDS:-60}" > /dev/null 2>&1 &
    KERBOLIN_REFRESHER=$!
    at_exit stop_keeping_root_access
}

# refresh_root_access SCRIPT SECONDS: renews sudo's time stamp every
# SECONDS while the process SCRIPT runs; ends at once, with its sleep, on
# SIGTERM (from stop_keeping_root_access), SIGINT (Ctrl+C reaches the
# whole process group) or SIGHUP.
refresh_root_access() {
    local script=$1 seconds=$2 nap=
    trap '[ -z "$nap" ] || kill "$nap" 2> /dev/null; exit 0' TERM INT HUP
    while kill -0 "$script" 2> /dev/null; do
        sleep "$seconds" &
        nap=$!
        wait "$nap"
        if ! kill -0 "$script" 2> /dev/null || ! sudo -n -v; then
            return 0
        fi
    done
}

stop_keeping_root_access() {
    [ -n "$KERBOLIN_REFRESHER" ] || return 0
    kill "$KERBOLIN_REFRESHER" 2> /dev/null || true
    wait "$KERBOLIN_REFRESHER" 2> /dev/null || true
    KERBOLIN_REFRESHER=
}
