# shellcheck shell=bash
# The Debian packages of script/packages: which a purpose and this host
# need, and installing those that are missing. Sourced by script/lib.sh.

# wanted_packages [--fresh] PURPOSE...: the packages of script/packages for
# those purposes (run, test, cross, web) and this host's architecture, one a
# line, each once however many purposes name it; for "run" and "test" first
# what debian/control names for them (control_packages). A line of the
# form "debian/control:ARCH" stands for debian/control's Build-Depends of a
# cross build for ARCH. A package marked unless-command=NAME is left out
# where the command NAME is already on the PATH from elsewhere; --fresh
# lists it anyway, for a fresh root made from the list.
wanted_packages() {
    local host fresh=0 line
    [ "${1:-}" = --fresh ] && { fresh=1; shift; }
    host=$(dpkg --print-architecture)
    {
        case " $* " in *" run "*) control_packages run "$host" ;; esac
        case " $* " in *" test "*) control_packages test "$host" ;; esac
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
        ' "$KERBOLIN_ROOT/script/packages" | while IFS= read -r line; do
            case $line in
                debian/control:*) control_packages cross "${line#debian/control:}" ;;
                *) printf '%s\n' "$line" ;;
            esac
        done
    } | awk '!seen[$0]++'
}

# control_packages KIND ARCH: what debian/control names, one name a line,
# of each choice the first, without versions, for a build on or for ARCH
# (those of other architectures left out: [amd64], [!amd64]):
#   run    building without the tests (the build profile nocheck) and
#          running: the Build-Depends for the build profiles in force, and
#          the binary package's Depends and Recommends but dpkg's
#          substitutions; debhelper-compat is only for dpkg-buildpackage,
#          which script/run does not use
#   test   the package build with its tests: the Build-Depends, debhelper
#          for debhelper-compat
#   cross  the Build-Depends of a cross build for ARCH (profile cross): the
#          headers and libraries (the -dev packages, Multi-Arch: same)
#          of ARCH, as NAME:ARCH, the tools and NAME:native of this machine
control_packages() {
    local kind=$1 arch=$2 profiles
    case $kind in
        run) profiles=" nocheck " ;;
        test) profiles=" " ;;
        cross) profiles=" cross " ;;
    esac
    awk -v kind="$kind" -v arch="$arch" -v profiles="$profiles" '
        # Whether a restriction list "<a !b> <c>" holds for the profiles in
        # force: one of its groups with each term true.
        function restriction_holds(list,   groups, count, g, terms, n, t, term, holds) {
            count = split(list, groups, />[[:space:]]*</)
            for (g = 1; g <= count; g++) {
                gsub(/[<>]/, "", groups[g])
                n = split(groups[g], terms, " ")
                holds = 1
                for (t = 1; t <= n; t++) {
                    term = terms[t]
                    if (term ~ /^!/) { if (index(profiles, " " substr(term, 2) " ")) holds = 0 }
                    else if (!index(profiles, " " term " ")) holds = 0
                }
                if (holds) return 1
            }
            return 0
        }
        /^#/ { next }
        /^$/ { field = "" ; next }
        /^[^[:space:]]/ {
            field = ""
            if (sub(/^Build-Depends(-Arch)?:/, "")) field = "build"
            else if (kind == "run" && sub(/^(Depends|Recommends):/, "")) field = "binary"
        }
        field != "" { text[field] = text[field] "," $0 }
        END {
            count = split(text["build"] text["binary"], items, ",")
            for (i = 1; i <= count; i++) {
                item = items[i]
                sub(/\|.*/, "", item)
                if (item ~ /\$\{/) continue
                if (match(item, /<.*>/) && !restriction_holds(substr(item, RSTART, RLENGTH))) continue
                if (match(item, /\[[^]]*\]/)) {
                    words = split(substr(item, RSTART + 1, RLENGTH - 2), arches, " ")
                    negated = arches[1] ~ /^!/
                    listed = 0
                    for (j = 1; j <= words; j++) {
                        name = arches[j]
                        sub(/^!/, "", name)
                        if (name == arch) listed = 1
                    }
                    if (listed == negated) continue
                }
                gsub(/\([^)]*\)|\[[^]]*\]|<[^>]*>|[[:space:]]/, "", item)
                if (item == "") continue
                if (item == "debhelper-compat") {
                    if (kind == "test") print "debhelper"
                    continue
                }
                # NAME:native is the build machine'"'"'s in any build.
                if (sub(/:native$/, "", item)) { print item; continue }
                sub(/:any$/, "", item)
                if (kind == "cross" && item ~ /-dev$/) item = item ":" arch
                print item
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
