#!/usr/bin/env bash
# branch_protection_test.sh NOTE FILE...: every object file given, alone or
# as a member of a static library, carries the property NOTE as readelf
# shows it (e.g. "x86 feature: IBT, SHSTK").
set -euo pipefail

note=$1
shift
checked=0
unprotected=()
for file in "$@"; do
    # readelf starts each member of a library with "File: library(member)".
    while IFS=$'\t' read -r name found; do
        checked=$((checked + 1))
        [ "$found" = 1 ] || unprotected+=("$name")
    done < <(readelf --notes --wide "$file" | awk -v file="$file" -v note="$note" '
        /^File: / { if (name != "") print name "\t" found; name = substr($0, 7); found = 0; next }
        index($0, note) { found = 1 }
        END { if (name == "") name = file; print name "\t" found }')
done
echo "$checked objects checked for \"$note\""
if [ "$checked" -eq 0 ] || [ ${#unprotected[@]} -ne 0 ]; then
    printf 'FAIL: without "%s": %s\n' "$note" "${unprotected[@]:-no object given}"
    exit 1
fi
