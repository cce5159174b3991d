#!/bin/sh
# backend_contract_test.sh COMPILER SOURCE_DIR BACKEND NAME [FLAG...]:
# compiles calc/backend_contract.cpp with the backend's four headers behind
# wrappers that hide NAME from them, as if the backend had left it out.
# Passes when the build stops with a message that names it; with NAME
# "nothing" (nothing hidden), when it builds.
set -u
compiler=$1 source_dir=$2 backend=$3 name=$4
shift 4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for header in extended_backend.h arithmetic_guard.h six_byte_real_backend.h decimal_exponent_backend.h; do
    if [ "$name" = nothing ]; then
        printf '#include "%s"\n' "$source_dir/calc/$backend/$header"
    else
        printf '#define %s hidden_%s\n#include "%s"\n#undef %s\n' "$name" "$name" "$source_dir/calc/$backend/$header" "$name"
    fi > "$scratch/$header"
done
# The wrappers stand first where the shared headers look for the backend's.
"$compiler" -std=c++20 -fsyntax-only -I"$scratch" -I"$source_dir/calc" "$@" \
    "$source_dir/calc/backend_contract.cpp" > "$scratch/out" 2>&1
status=$?
if [ "$name" = nothing ]; then
    [ $status -eq 0 ] && exit 0
    echo "FAIL: the contract does not build on the $backend backend as it is:"
    cat "$scratch/out"
    exit 1
fi
if [ $status -ne 0 ] && grep -E '(error|note)' "$scratch/out" | grep -qw "$name"; then
    exit 0
fi
echo "FAIL: with $name hidden from the $backend backend, the build did not stop with a message naming it:"
cat "$scratch/out"
exit 1
