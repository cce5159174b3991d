#!/usr/bin/env bash
# package_commit.sh SOURCE COMMIT DIR [CPACK_ARG...]
#
# Clones SOURCE at COMMIT into DIR and builds the package there as the README
# says (cmake, cmake --build, cpack in the build folder): the program alone,
# without the tests and benchmarks, which the package does not hold. The
# package lands in DIR/build.
set -euo pipefail

source=$1 commit=$2 dir=$3
shift 3
git clone --quiet --no-hardlinks --no-checkout "$source" "$dir"
git -C "$dir" checkout --quiet "$commit"
cmake -S "$dir" -B "$dir/build" -G Ninja -DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF
cmake --build "$dir/build"
cd "$dir/build"
cpack "$@"
