#!/usr/bin/env bash
# release_time_test.sh SOURCE SCRATCH
#
# The release's version, date and time come from debian/changelog's newest
# (first) entry, not from git and not from an older entry: a copy of SOURCE
# gets a newer entry above the ones it has, as the next release would, and
# is configured as an exported tree without .git, and once more unpacked
# inside another git repository, whose history must not count. Each shows
# the new version and date in the window title, the metainfo and the
# manual page; the package built from the second carries the new entry's
# time on its ar members.
set -euo pipefail

source=$(realpath "$1") scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Eleven at night two hours west of UTC is the next day in UTC.
readonly VERSION=1.2 TRAILER="Sat, 02 Jan 2027 23:30:00 -0200" DATE=2027-01-03 EPOCH=1798939800

# tree DIR: SOURCE's files (changes included), without .git, with the entry.
tree() {
    "$(dirname "${BASH_SOURCE[0]}")/copy_source.sh" "$source" "$1" >/dev/null
    {
        printf 'kerbolin (%s) stable; urgency=medium\n\n  * The next release.\n\n' "$VERSION"
        printf ' -- %s  %s\n\n' "$(sed -n 's/^Maintainer: //p' "$1/debian/control")" "$TRAILER"
        cat "$source/debian/changelog"
    } >"$1/debian/changelog"
}

exported=$scratch/exported/kerbolin
inside=$scratch/repository/unpacked/kerbolin
tree "$exported"
tree "$inside"
git -C "$scratch/repository" init --quiet
git -C "$scratch/repository" -c user.name=t -c user.email=t@t.example commit --quiet --allow-empty -m "an older commit"

for dir in "$exported" "$inside"; do
    case_name=${dir#"$scratch"/}
    if ! cmake -S "$dir" -B "$dir/build" -G Ninja -DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF \
            >"$dir.configure.log" 2>&1; then
        cat "$dir.configure.log"
        fail "$case_name: does not configure"
        continue
    fi
    release=$(grep -o '<release [^>]*>' "$dir/build/packaging/de.quellmark.kerbolin.metainfo.xml")
    [ "$release" = "<release version=\"$VERSION\" date=\"$DATE\"/>" ] || fail "$case_name: metainfo has $release"
    heading=$(head -n 1 "$dir/build/packaging/man/man1/kerbolin.1")
    [ "$heading" = ".TH KERBOLIN 1 $DATE \"Kerbolin $VERSION\" \"User Commands\"" ] \
        || fail "$case_name: manual page begins $heading"
    title=$(sed -n 's/.*programTitle\[\] = "\(.*\)";/\1/p' "$dir/build/config/version.h")
    [ "$title" = "Kerbolin $VERSION" ] || fail "$case_name: window title $title"
done

# Without the build's tests: the window tests read the title "Kerbolin 1.1"
# as a literal, and this is a made-up newer release.
"$(dirname "${BASH_SOURCE[0]}")/build_package.sh" --nocheck "$inside" "$scratch/package"
deb=$(echo "$scratch"/package/kerbolin_*.deb)
# The ar members' times: 12 digits at 16 in each 60-byte header.
times=$(python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
offset = 8
while offset < len(data):
    print(int(data[offset + 16:offset + 28]))
    size = int(data[offset + 48:offset + 58])
    offset += 60 + size + size % 2
' "$deb" | sort -u)
[ "$times" = "$EPOCH" ] || fail "the package's time is $times, not the newest entry's $EPOCH"
echo "Package time: $times"

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "The newest changelog entry gives the version, the date and the package's time"
