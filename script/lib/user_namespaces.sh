# shellcheck shell=bash
# What sbuild's unshare mode needs of the machine, which a chroot or a
# container may not give. Sourced by script/lib.sh.

# user_namespace_missing: prints in one line what this machine lacks for a
# build in a user namespace of its own (sbuild's unshare mode) and is true;
# false, printing nothing, where nothing is lacking. The kernel refuses a
# user namespace to a process in a chroot, and a container may hide parts
# of /proc, which then cannot be mounted afresh in one.
user_namespace_missing() {
    local error
    if ! error=$(unshare --user --map-root-user true 2>&1); then
        echo "no user namespace for this process (${error:-unshare failed}); a chroot or a container without them gives none"
        return 0
    fi
    if ! error=$(unshare --user --map-root-user --pid --fork --mount-proc true 2>&1); then
        echo "no /proc of its own in a user namespace (${error:-unshare failed}); the container hides parts of /proc"
        return 0
    fi
    # Root gets a range of subordinate ids from the build itself.
    if [ "$(id -u)" -ne 0 ]; then
        local file user
        user=$(id -un)
        for file in /etc/subuid /etc/subgid; do
            if ! grep -qs -e "^$user:" -e "^$(id -u):" "$file"; then
                echo "no subordinate ids for $user in $file, onto which the build root's users are mapped (usermod --add-subuids, --add-subgids)"
                return 0
            fi
        done
    fi
    return 1
}
