# shellcheck shell=bash
# The two Debian releases: which one this host is, and the run of the whole
# suite once more in a Debian 13 root. Sourced by script/lib.sh.

# On Debian 12 the whole suite runs again in a Debian 13 root, as a user of
# that release runs it: script/test in a fresh clone, as a normal user with
# sudo, made in the root (the run on Debian 12 is root's in CI, so both
# kinds of account are proved). The root comes with the packages already
# in, so it is made once and reused while the package list is unchanged. A
# Debian 13 machine runs the suite natively, so the run does not nest.
# KERBOLIN_SKIP_OTHER_RELEASE=1 leaves it out, except in CI.
test_on_debian_13() {
    debian_13_run_left_out "$(debian_release /etc/os-release)" && return 0
    local root work="$KERBOLIN_BUILD/debian-13" packages
    # Packages of another architecture (name:arch) need that architecture
    # added first, which the root's recipe does not do; script/test inside
    # installs them on the throwaway overlay.
    mapfile -t packages < <(wanted_packages --fresh run test web cross | grep -v :)
    root=$(as_root_for_roots "$KERBOLIN_ROOT/script/debian-root" path trixie sudo "${packages[@]}")
    as_root rm -rf "$work"
    mkdir -p "$work"
    git clone --quiet --no-hardlinks "$KERBOLIN_ROOT" "$work/kerbolin"
    if [ -n "$(git -C "$KERBOLIN_ROOT" status --porcelain --untracked-files=no)" ]; then
        echo "Debian 13 run: of the last commit; changes not committed are not in it"
    fi
    echo "Debian 13 run: script/test in $root as a user with sudo, on a clone of $(git -C "$work/kerbolin" log -1 --format='%h %s')"
    # The user inside has the uid of the clone's owner, or the first uid
    # of a normal account where that is root.
    local uid
    uid=$(stat -c %u "$work/kerbolin")
    [ "$uid" -ne 0 ] || { uid=1000 && as_root chown -R "$uid:$uid" "$work/kerbolin"; }
    # GMP and MPFR for WebAssembly are cached on the host, under keys that
    # name the release's own versions, so that the throwaway root does not
    # build them on every run.
    as_root mkdir -p "$KERBOLIN_WASM_CACHE"
    # The machine's own certificate authorities (a proxy's, say), which its
    # administrator put where Debian keeps local ones, are the root's too:
    # npm fetches over TLS from inside it.
    local local_authorities=()
    [ -d /usr/local/share/ca-certificates ] &&
        local_authorities=(--bind /usr/local/share/ca-certificates:/usr/local/share/host-ca-certificates)
    as_root_for_roots "$KERBOLIN_ROOT/script/debian-root" run "$root" --bind "$work/kerbolin:/kerbolin" \
        --bind "$KERBOLIN_WASM_CACHE:/var/cache/kerbolin/wasm" "${local_authorities[@]}" -- \
        bash /kerbolin/script/libexec/second_release_user.sh "$uid"
}

# debian_13_run_left_out RELEASE: true, after saying why, where a host of
# that Debian release leaves the Debian 13 run out.
debian_13_run_left_out() {
    case $1 in
        13) skip_part --expected "not needed here, this is Debian 13" ;;
        12)
            [ "${KERBOLIN_SKIP_OTHER_RELEASE:-}" = 1 ] && [ "${CI:-}" != true ] || return 1
            skip_part "left out (KERBOLIN_SKIP_OTHER_RELEASE=1)"
            ;;
        *) skip_part "not needed here, this is release ${1:-unknown}" ;;
    esac
}

# debian_release [OS_RELEASE]: the Debian release of this host (or of that
# os-release file): 12, 13, ...
debian_release() {
    # shellcheck source=/dev/null
    (. "${1:-/etc/os-release}" && echo "${VERSION_ID:-}")
}

# True inside the run on the second release (above): a slow proof that says
# nothing new on a second release runs on the first only.
in_second_release_run() {
    [ "${KERBOLIN_SECOND_RELEASE_RUN:-}" = 1 ]
}
