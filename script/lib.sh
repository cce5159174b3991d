# shellcheck shell=bash
# Shared by script/run and script/test: install what is missing, build,
# and the steps of the tests.
# Sourced, not run. Each concern is a file of script/lib/, sourced below,
# one line a file.

KERBOLIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KERBOLIN_BUILD=${KERBOLIN_BUILD:-$KERBOLIN_ROOT/build}
KERBOLIN_SANITIZED_BUILD=${KERBOLIN_SANITIZED_BUILD:-$KERBOLIN_ROOT/build-asan}
KERBOLIN_MPFR_BUILD=${KERBOLIN_MPFR_BUILD:-$KERBOLIN_ROOT/build-mpfr}
KERBOLIN_ARM64_BUILD=${KERBOLIN_ARM64_BUILD:-$KERBOLIN_ROOT/build-arm64}
KERBOLIN_ARMHF_BUILD=${KERBOLIN_ARMHF_BUILD:-$KERBOLIN_ROOT/build-armhf}
KERBOLIN_I386_BUILD=${KERBOLIN_I386_BUILD:-$KERBOLIN_ROOT/build-i386}
KERBOLIN_I386_FUZZ_BUILD=${KERBOLIN_I386_FUZZ_BUILD:-$KERBOLIN_ROOT/build-i386-fuzz}
source "$(dirname "${BASH_SOURCE[0]}")/lib/folders.sh"
check_folders KERBOLIN_BUILD KERBOLIN_SANITIZED_BUILD KERBOLIN_MPFR_BUILD KERBOLIN_ARM64_BUILD \
    KERBOLIN_ARMHF_BUILD KERBOLIN_I386_BUILD KERBOLIN_I386_FUZZ_BUILD KERBOLIN_ROOTS KERBOLIN_APT_CACHE

# at_exit COMMAND: COMMAND runs when the script ends, however it ends (bash
# runs the EXIT trap on SIGINT, SIGTERM and SIGHUP too), after those given
# before it.
KERBOLIN_AT_EXIT=()
at_exit() {
    KERBOLIN_AT_EXIT+=("$1")
    trap run_at_exit EXIT
}
run_at_exit() {
    local command
    for command in "${KERBOLIN_AT_EXIT[@]}"; do "$command"; done
}

source "$(dirname "${BASH_SOURCE[0]}")/lib/root_access.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/parts.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/releases.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/web.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/web_page.sh"
