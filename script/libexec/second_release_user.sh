#!/usr/bin/env bash
# second_release_user.sh UID: run as root inside the Debian 13 root (its
# throwaway overlay) by test_on_debian_13: makes the normal user kerbolin
# with that uid, who may use sudo without a password, and runs script/test
# of the clone at /kerbolin as that user, trusting the host's local
# certificate authorities (bound at /usr/local/share/host-ca-certificates).
set -euo pipefail

useradd --create-home --uid "$1" --user-group --shell /bin/bash kerbolin
echo "kerbolin ALL=(ALL:ALL) NOPASSWD: ALL" > /etc/sudoers.d/kerbolin
chmod 0440 /etc/sudoers.d/kerbolin
echo "127.0.1.1 $(hostname)" >> /etc/hosts  # sudo looks up its own host
# The host's local certificate authorities, if it has any, trusted here as
# there; node takes the system's list only through NODE_EXTRA_CA_CERTS.
authorities=()
if compgen -G '/usr/local/share/host-ca-certificates/*.crt' > /dev/null; then
    cp /usr/local/share/host-ca-certificates/*.crt /usr/local/share/ca-certificates/
    update-ca-certificates > /dev/null
    authorities=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
fi
exec runuser -u kerbolin -- env KERBOLIN_SECOND_RELEASE_RUN=1 "${authorities[@]}" /kerbolin/script/test
