# shellcheck shell=bash
# Root for the steps that need it: as it is for root, through sudo for a
# normal user, asked for once at the start and kept fresh while the script
# runs. Sourced by script/lib.sh.

# as_root COMMAND...: every step that needs root goes this one way: as it
# is for root, through sudo for anyone else. sudo never asks here (-n):
# need_root_access asked once, at the start, where a terminal can answer.
# sudo keeps only a few variables; the exported KERBOLIN_* and CI are
# handed on, since the steps read them.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        local name kept=()
        for name in $(compgen -e); do
            case $name in KERBOLIN_* | CI) kept+=("$name=${!name}") ;; esac
        done
        sudo -n -- env "${kept[@]}" "$@"
    fi
}

# apt_cache_of SUITE[-ARCH]: the folder that keeps the packages downloaded
# into the roots of that release (and architecture), made if need be; the
# runs that use it bind it as the root's download folder, one at a time
# (flock on its .lock, as apt itself locks it).
apt_cache_of() {
    local dir=${KERBOLIN_APT_CACHE:-/var/cache/kerbolin/apt}/$1
    as_root mkdir -p "$dir/partial" >&2
    echo "$dir"
}

# need_root_access WHAT: makes sure as_root will work, before anything is
# built; otherwise one line saying what is needed, and the script ends. A
# sudo that wants a password asks for it here, on the terminal.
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
# while the script runs.
keep_root_access() {
    [ "$(id -u)" -eq 0 ] && return 0
    sudo -n true 2> /dev/null || return 0
    local script=$$
    ( while sleep 60 && kill -0 "$script" 2> /dev/null; do sudo -n -v || exit 0; done ) > /dev/null 2>&1 &
}
