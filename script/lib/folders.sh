# shellcheck shell=bash
# The folders the scripts write into, and at times empty as root: each must
# be absolute and not / itself, checked before anything is done. Sourced by
# script/lib.sh and script/lib/roots.sh.

# The cache of the Debian roots, and of the packages downloaded into them.
KERBOLIN_ROOTS=${KERBOLIN_ROOTS:-/var/cache/kerbolin/roots}
KERBOLIN_APT_CACHE=${KERBOLIN_APT_CACHE:-/var/cache/kerbolin/apt}

# check_folders NAME...: ends the script with one line on stderr if one of
# the named variables does not hold an absolute folder other than /. The
# roots' folder (KERBOLIN_ROOTS) may hold no blank, comma or colon either:
# debootstrap cannot make a root there, nor can an overlay be mounted from it.
check_folders() {
    local name value
    for name in "$@"; do
        value=${!name:-}
        case $value in
            /*) ;;
            *) folder_refused "$name" "$value" "an absolute folder" ;;
        esac
        [ "$(realpath -m -- "$value")" != / ] || folder_refused "$name" "$value" "a folder other than /"
        if [ "$name" = KERBOLIN_ROOTS ] && [[ $value =~ [[:space:],:] ]]; then
            folder_refused "$name" "$value" "a folder without blanks, commas or colons"
        fi
    done
}

folder_refused() {
    echo "$0: $1 must be $3, not '$2'" >&2
    exit 1
}
