#!/usr/bin/env bash
# metainfo_test.sh FILE: validates the metainfo file with appstreamcli, which
# exits 0 on hints, infos and pedantic remarks; every remark here is a fault.
#
# One allowance, by release: AppStream before 1.0 (Debian 12) does not know
# the <developer> element yet, which 1.0 (Debian 13) asks for in place of
# <developer_name>, and calls it an unknown tag. Only that remark passes there.
set -euo pipefail

file=$1
version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
allowed='^$'
case $version in
    0.*) allowed=': unknown-tag developer$' ;;
esac

status=0
report=$(appstreamcli validate --no-net --pedantic --explain "$file" 2>&1) || status=$?
printf 'AppStream %s\n%s\n' "$version" "$report"
# Remarks are the unindented lines "E: ...", "W: ...", "I: ..." and "P: ...".
remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -vE "$allowed" || true)
if [ "$status" -ne 0 ] || [ -n "$remarks" ]; then
    echo "FAIL: the metainfo file has remarks:"
    printf '%s\n' "$remarks"
    exit 1
fi
