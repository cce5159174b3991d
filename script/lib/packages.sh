# shellcheck shell=bash
# The Debian packages of script/packages: which a purpose and this host
# need, and installing those that are missing. Sourced by script/lib.sh.

# wanted_packages [--fresh] PURPOSE...: the packages of script/packages for
# those purposes (run, test, cross, web) and this host's architecture, one a
# line, each once however many purposes name it; for "run", first the build
# dependencies of debian/control. A package marked unless-command=NAME is
# left out where the command NAME is already on the PATH from elsewhere;
# --fresh lists it anyway, for a fresh root made from the list.
wanted_packages() {
    local host fresh=0
    [ "${1:-}" = --fresh ] && { fresh=1; shift; }
    host=$(dpkg --print-architecture)
    {
        case " $* " in *" run "*) build_dependencies "$host" ;; esac
        awk -v host="$host" -v purposes=" $* " -v fresh="$fresh" '
            /^[[:space:]]*(#|$)/ { next }
            index(purposes, " " $1 " ") == 0 { next }
            {
                for (i = 3; i <= NF; i++) {
                    if ($i ~ /^unless-command=/) {
                        command = substr($i, length("unless-command=") + 1)
                        if (!fresh && system("command -v " command " > /dev/null 2>&1") == 0) next
                    } else if ($i != host && !($i ~ /^!/ && substr($i, 2) != host)) {
                        next
                    }
                }
                print $2
            }
        ' "$KERBOLIN_ROOT/script/packages"
    } | awk '!seen[$0]++'
}

# build_dependencies HOST: the Build-Depends of debian/control that a plain
# build on HOST needs, one name a line: of each choice the first, without
# versions, those of other architectures left out ([amd64], [!amd64]), and
# those for a build profile (<cross>) too. debhelper-compat is only for
# dpkg-buildpackage, which script/run does not use.
build_dependencies() {
    awk -v host="$1" '
        /^#/ { next }
        /^[^[:space:]]/ { inside = sub(/^Build-Depends:/, "") }
        /^$/ { inside = 0 }
        inside { text = text " " $0 }
        END {
            count = split(text, items, ",")
            for (i = 1; i <= count; i++) {
                item = items[i]
                sub(/\|.*/, "", item)
                if (item ~ /<[^!>]/) continue
                if (match(item, /\[[^]]*\]/)) {
                    words = split(substr(item, RSTART + 1, RLENGTH - 2), arches, " ")
                    negated = arches[1] ~ /^!/
                    listed = 0
                    for (j = 1; j <= words; j++) {
                        arch = arches[j]
                        sub(/^!/, "", arch)
                        if (arch == host) listed = 1
                    }
                    if (listed == negated) continue
                }
                gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>|[[:space:]]/, "", item)
                if (item != "" && item != "debhelper-compat") print item
            }
        }
    ' "$KERBOLIN_ROOT/debian/control"
}

# install_missing_packages PURPOSE... [-- PACKAGE...]: installs the packages
# of those purposes (and any named after --) that are not installed yet;
# does nothing, quickly, when all are there.
install_missing_packages() {
    local wanted=() missing=() purposes=() pkg
    while [ $# -gt 0 ] && [ "$1" != -- ]; do purposes+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    mapfile -t wanted < <(wanted_packages "${purposes[@]}")
    wanted+=("$@")
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    need_root_access "the ${#missing[@]} missing packages"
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
