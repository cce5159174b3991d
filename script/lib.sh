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

source "$(dirname "${BASH_SOURCE[0]}")/lib/root_access.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/builds.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/parts.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/releases.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/steps.sh"
