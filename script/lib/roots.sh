# shellcheck shell=bash
# The internals of script/debian-root: the mirror, making a root once per
# recipe, and entering it on a throwaway overlay. Sourced by
# script/debian-root, which defines usage.

source "$(dirname "${BASH_SOURCE[0]}")/folders.sh"
check_folders KERBOLIN_ROOTS

# The cache of roots, and the program that enters a root in steps (its
# hidden commands _overlay, _inside and _enter).
cache=$KERBOLIN_ROOTS
self=$(readlink -f "$(dirname "${BASH_SOURCE[0]}")/../debian-root")

# host_mirror RELEASE SOURCES...: the first URI of the Debian archive in
# those apt sources files (deb lines, or deb822 stanzas of type deb): the
# one that serves RELEASE (a code name) itself or its -updates or
# -backports, which leaves out the security archive and other vendors'.
host_mirror() {
    local release=$1; shift
    awk -v release="$release" '
        function take(types, uris, suites,   n, i, s, u) {
            if (found != "" || types !~ /(^|[[:space:]])deb([[:space:]]|$)/) return
            n = split(suites, s, /[[:space:]]+/)
            for (i = 1; i <= n; i++) {
                if (s[i] ~ ("^" release "(-updates|-backports)?$")) {
                    split(uris, u, /[[:space:]]+/)
                    found = u[1] != "" ? u[1] : u[2]
                    return
                }
            }
        }
        function flush() { if (uris != "") take(types, uris, suites); types = uris = suites = "" }
        FNR == 1 { flush() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[[:space:]]*$/) { flush(); next }
            field = tolower($1); value = $0; sub(/^[^:]*:/, "", value)
            if (field == "types:") types = value
            else if (field == "uris:") uris = value
            else if (field == "suites:") suites = value
            else if (field == "enabled:" && tolower($2) == "no") types = ""
            next
        }
        $1 == "deb" {
            line = $0
            gsub(/\[[^]]*\]/, "", line)
            split(line, f, /[[:space:]]+/)
            take("deb", f[2], f[3])
        }
        END { flush(); if (found != "") print found }
    ' "$@" 2> /dev/null
}

cmd_mirror() {
    local release=${1:-} files=() found='' file
    [ $# -gt 0 ] && shift
    [ -n "$release" ] || release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    files=("$@")
    if [ $# -eq 0 ]; then
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] && files+=("$file")
        done
    fi
    [ ${#files[@]} -eq 0 ] || [ -z "$release" ] || found=$(host_mirror "$release" "${files[@]}")
    echo "${KERBOLIN_MIRROR:-${found:-http://deb.debian.org/debian}}"
}

need_root() {
    [ "$(id -u)" -eq 0 ] || { echo "debian-root: must run as root (debootstrap, chroot, mounts)" >&2; exit 1; }
}

# Makes sure debootstrap and the archive keys are on the host.
need_debootstrap() {
    command -v debootstrap > /dev/null && [ -e /usr/share/keyrings/debian-archive-keyring.gpg ] && return 0
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        debootstrap debian-archive-keyring >&2
}

# need_emulation ARCH: programs of ARCH run here, natively or through
# qemu-user-static's binfmt_misc handler (registered here if need be, with
# the flag that keeps the emulator open, so that it also works in a root).
need_emulation() {
    local arch=$1 cpu handler
    [ "$arch" = "$(dpkg --print-architecture)" ] && return 0
    # An amd64 kernel runs i386 programs itself.
    [ "$arch:$(dpkg --print-architecture)" = i386:amd64 ] && return 0
    cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null) || cpu=
    handler=/proc/sys/fs/binfmt_misc/qemu-$cpu
    cannot() {
        echo "debian-root: this machine cannot run $arch programs: $*" >&2
        exit 77
    }
    [ -n "$cpu" ] || cannot "dpkg does not know the architecture"
    # Setting up what is missing takes root; without it that is the reason
    # to give, not that the machine cannot.
    if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
        need_root
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2> /dev/null \
            || cannot "binfmt_misc is not mounted and cannot be mounted here"
    fi
    if [ ! -e "/usr/lib/binfmt.d/qemu-$cpu.conf" ]; then
        need_root
        env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
            --no-install-recommends qemu-user-static >&2 || cannot "qemu-user-static could not be installed"
    fi
    if [ ! -e "$handler" ]; then
        need_root
        grep -v '^#' "/usr/lib/binfmt.d/qemu-$cpu.conf" > /proc/sys/fs/binfmt_misc/register 2> /dev/null \
            || cannot "the qemu-$cpu handler cannot be registered with binfmt_misc"
    fi
    grep -qx enabled "$handler" || cannot "the binfmt_misc handler qemu-$cpu is disabled"
    grep -q '^flags: .*F' "$handler" || cannot "the handler qemu-$cpu does not keep its emulator open (flag F)"
}

# cmd_path [--arch ARCH] SUITE [PACKAGE...]: the folder of that root, made
# first if there is none of this recipe yet. The folder's name carries the
# suite and the architecture, so that a root of one architecture is never
# taken for another's.
cmd_path() {
    local arch=
    if [ "${1:-}" = --arch ]; then
        [ $# -ge 2 ] || usage
        arch=$2; shift 2
    fi
    [ $# -ge 1 ] || usage
    local suite=$1; shift
    local packages mirror
    packages=$(printf '%s\n' "$@" | sort -u | tr '\n' ' ')
    mirror=$(cmd_mirror "")
    # The recipe: the suite, the architecture, the package list, the mirror
    # and the way a root is made (make_root's own text).
    local key
    key=$( { echo "$suite"; echo "$arch"; echo "$packages"; echo "$mirror"; declare -f make_root; } | sha256sum | cut -c1-16)
    local dir="$cache/$suite${arch:+-$arch}-$key"
    [ -z "$arch" ] || need_emulation "$arch"
    if [ -f "$dir/.complete" ]; then
        touch "$dir/.complete" 2> /dev/null || true
        echo "$dir"
        return 0
    fi
    need_root
    need_debootstrap
    mkdir -p "$cache"
    # Only one process makes a given root; the others wait for it.
    exec 9> "$cache/.${dir##*/}.lock"
    flock 9
    if [ ! -f "$dir/.complete" ]; then
        # shellcheck disable=SC2086 # one word a package
        make_root "$dir.partial" "$suite" "$arch" "$mirror" $packages >&2
        rm -rf "$dir"
        mv "$dir.partial" "$dir"
        # Roots of earlier recipes go once they have been unused for two weeks.
        find "$cache" -mindepth 2 -maxdepth 2 -name .complete -mtime +14 -printf '%h\0' \
            | xargs -0 -r rm -rf --
    fi
    echo "$dir"
}

# make_root DIR SUITE ARCH MIRROR [PACKAGE...]: a minimal root of SUITE
# (of ARCH, or this host's where empty) in DIR, with the packages installed
# without their recommendations, marked complete.
make_root() {
    local work=$1 suite=$2 arch=$3 mirror=$4
    shift 4
    rm -rf "$work"
    echo "debian-root: making a $suite${arch:+ $arch} root in ${work%.partial}"
    debootstrap --variant=minbase ${arch:+--arch="$arch"} "$suite" "$work" "$mirror"
    if [ $# -gt 0 ]; then
        run_inside "$work" -- apt-get update -q
        run_inside "$work" -- env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
        run_inside "$work" -- apt-get clean
    fi
    touch "$work/.complete"
}

# run_inside DIR [--bind HOST:INNER]... -- COMMAND...: COMMAND in DIR itself
# (no overlay), in a private mount namespace (enter_root).
run_inside() {
    local dir=$1; shift
    local binds=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        case $1 in
            --bind) [ $# -ge 2 ] || usage; binds+=("$2"); shift 2 ;;
            *) usage ;;
        esac
    done
    [ "${1:-}" = "--" ] || usage
    shift
    [ $# -ge 1 ] || usage
    unshare --mount --propagation private -- "$self" _enter "$dir" "${#binds[@]}" "${binds[@]}" "$@"
}

# enter_root DIR N HOST:INNER... COMMAND...: run in a private mount
# namespace; mounts what a system needs and the N binds into DIR, and
# becomes COMMAND inside it with a clean environment.
enter_root() {
    local dir=$1 count=$2 host inner
    shift 2
    mount --make-rprivate /
    # DIR a mount point of its own, so that pivot_root below can take it.
    mount --bind "$dir" "$dir"
    mount -t proc proc "$dir/proc"
    mount --rbind /sys "$dir/sys"
    mount --rbind /dev "$dir/dev"
    mount -t tmpfs tmpfs "$dir/tmp"
    mount -t tmpfs tmpfs "$dir/run"
    mkdir -p "$dir/run/lock" "$dir/dev/shm"
    mount -t tmpfs tmpfs "$dir/dev/shm"
    cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2> /dev/null || true
    while [ "$count" -gt 0 ]; do
        host=${1%:*} inner=${1##*:}
        shift
        count=$((count - 1))
        mkdir -p "$dir$inner"
        mount --bind "$host" "$dir$inner"
    done
    local environment=(/usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
        HOME=/root TERM="${TERM:-dumb}" ${CI:+CI="$CI"})
    # The root becomes the namespace's own root (pivot_root), not a chroot:
    # inside a chroot the kernel refuses a normal account a user namespace,
    # which the screen-reader test needs to give Orca a process table of its
    # own. Where the caller is itself chrooted, a chroot it is.
    if cd "$dir" && pivot_root . mnt 2> /dev/null; then
        exec chroot . "${environment[@]}" sh -c 'umount -l /mnt && exec "$@"' debian-root "$@"
    fi
    exec chroot "$dir" "${environment[@]}" "$@"
}

cmd_run() {
    [ $# -ge 1 ] || usage
    need_root
    local root=$1; shift
    [ -f "$root/.complete" ] || { echo "debian-root: $root is not a root made by 'debian-root path'" >&2; exit 1; }
    local scratch status=0
    # The overlay's upper half cannot itself lie on an overlay, as the
    # cache does when this runs inside another root.
    local parent=$cache/.scratch
    mkdir -p "$parent"
    [ "$(stat -f -c %T "$parent")" = overlayfs ] && parent=/tmp
    scratch=$(mktemp -d "$parent/debian-root.XXXXXX")
    mkdir "$scratch/upper" "$scratch/work" "$scratch/merged"
    # The overlay is mounted inside the private namespace below, so it
    # disappears with the command, however the command ends.
    unshare --mount --propagation private -- "$self" _overlay "$root" "$scratch" \
        "$self" _inside "$scratch/merged" "$@" || status=$?
    rm -rf "$scratch"
    return "$status"
}

# mount_overlay ROOT SCRATCH COMMAND...: run in a private mount namespace;
# mounts ROOT read-only under an overlay whose changes go to SCRATCH and
# becomes COMMAND.
mount_overlay() {
    local root=$1 scratch=$2
    shift 2
    mount -t overlay overlay -o "lowerdir=$root,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/merged"
    exec "$@"
}
