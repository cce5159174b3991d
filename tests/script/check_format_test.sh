#!/usr/bin/env bash
# check_format_test.sh: script/check-format on a checkout of its own (one
# C++ file and the root's .clang-format) over a table of cases: formatted,
# not formatted, no clang-format on PATH, a .clang-format clang-format
# cannot read. It passes only on the first; on the last two it fails with
# clang-format's (or the shell's) own words and lists no file as
# unformatted, since clang-format looked at none.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A PATH of the tools check-format runs, without clang-format.
mkdir -p "$scratch/no-clang-format"
for tool in bash git dirname grep; do ln -s "$(command -v "$tool")" "$scratch/no-clang-format/$tool"; done

failures=0
# case|status|what the output holds|what it must not hold
while IFS='|' read -r name status holds lacks; do
    tree=$scratch/$name
    mkdir -p "$tree/script"
    cp "$source_dir/script/check-format" "$tree/script/"
    cp "$source_dir/.clang-format" "$tree/"
    path=$PATH
    case $name in
        unformatted) printf 'int  x ;\n' > "$tree/a.cpp" ;;
        *) printf 'int x;\n' > "$tree/a.cpp" ;;
    esac
    case $name in
        no-clang-format) path=$scratch/no-clang-format ;;
        unreadable-style) echo "NoSuchOption: 1" >> "$tree/.clang-format" ;;
    esac
    git -C "$tree" init -q && git -C "$tree" add a.cpp
    output=$(PATH=$path "$tree/script/check-format" 2>&1)
    got=$?
    if [ "$got" != "$status" ] || [[ $output != *"$holds"* ]] || { [ -n "$lacks" ] && [[ $output == *"$lacks"* ]]; }; then
        printf 'FAIL: %s: status %s (expected %s), printed:\n%s\n' "$name" "$got" "$status" "$output"
        failures=$((failures + 1))
    fi
done << 'EOF'
formatted|0||a.cpp
unformatted|1|  a.cpp|
no-clang-format|1|clang-format: command not found|Not formatted
unreadable-style|1|unknown key 'NoSuchOption'|Not formatted
EOF

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "check-format told unformatted files from a clang-format that could not run"
