# shellcheck shell=bash
# The Debian packages of script/packages: which a purpose and this host
# need, and installing those that are missing. Sourced by script/lib.sh.

# wanted_packages PURPOSE...: the packages of script/packages for those
# purposes (run, test, cross, web) and this host's architecture, one a line,
# each once however many purposes name it.
wanted_packages() {
    local host
    host=$(dpkg --print-architecture)
    awk -v host="$host" -v purposes=" $* " '
        /^[[:space:]]*(#|$)/ { next }
        index(purposes, " " $1 " ") == 0 { next }
        $3 != "" && $3 != host && !($3 ~ /^!/ && substr($3, 2) != host) { next }
        !seen[$2]++ { print $2 }
    ' "$KERBOLIN_ROOT/script/packages"
}

# install_missing_packages PURPOSE... [-- PACKAGE...]: installs the packages
# of those purposes (and any named after --) that are not installed yet;
# does nothing, quickly, when all are there.
install_missing_packages() {
    local wanted=() missing=() purposes=()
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
