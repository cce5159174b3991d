#!/usr/bin/env bash
# second_release_user.sh UID: run as root inside the Debian 13 root (its
# throwaway overlay) by test_on_debian_13: makes the normal user kerbolin
# with that uid, who may use sudo without a password, and runs script/test
# of the clone at /kerbolin as that user.
set -euo pipefail

useradd --create-home --uid "$1" --user-group --shell /bin/bash kerbolin
echo "kerbolin ALL=(ALL:ALL) NOPASSWD: ALL" > /etc/sudoers.d/kerbolin
chmod 0440 /etc/sudoers.d/kerbolin
echo "127.0.1.1 $(hostname)" >> /etc/hosts  # sudo looks up its own host
exec runuser -u kerbolin -- env KERBOLIN_SECOND_RELEASE_RUN=1 /kerbolin/script/test
