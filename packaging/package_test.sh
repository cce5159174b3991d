#!/usr/bin/env bash
# package_test.sh SOURCE SCRATCH APP_ID ICON_SIZE...
#
# Builds the Debian package from SOURCE with dpkg-buildpackage (through
# build_package.sh) into SCRATCH/out, for the processor in
# KERBOLIN_DEBIAN_ARCH (the machine's own if empty), unpacks it into a
# scratch root the way dpkg would lay it out, and checks what a user who
# installs it gets: a Depends line, the program with its menu entry, icons
# and metainfo, its debug symbols in kerbolin-dbgsym, the documents Debian
# asks for, the release's time and dpkg's modes on every member, a program
# that starts, the build's own tests run and passed, what lintian says of
# the source and binary packages and what blhc says of the build log.
# A package for another processor is run through the emulator named in
# KERBOLIN_EMULATOR (e.g. qemu-aarch64).
set -uo pipefail

read -ra emulator <<<"${KERBOLIN_EMULATOR:-}"

source=$1 scratch=$2 app_id=$3
shift 3
icon_sizes=("$@")

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"
"$(dirname "${BASH_SOURCE[0]}")/build_package.sh" "$source" "$scratch/out" "${KERBOLIN_DEBIAN_ARCH:-}" || exit 1
debs=("$scratch"/out/kerbolin_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one package kerbolin in $scratch/out, found: ${debs[*]}"
    exit 1
fi
deb=${debs[0]}
echo "Package: $(basename "$deb")"

# The libraries on the Depends line come from dpkg-shlibdeps, each with the
# minimum version that tool found; the fonts the layout is measured on are
# stated in debian/control.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# Each name is a pattern; Debian 13 names Qt's core library after the
# 64-bit time_t transition.
for library in libc6 'libstdc\+\+6' 'libqt6core6|libqt6core6t64' libqt6gui6 libqt6widgets6; do
    pattern=", ($library) \(>= "
    [[ ", $depends" =~ $pattern ]] || fail "Depends lacks $library (>= ...)"
done
for font in fonts-liberation fonts-dejavu-core; do
    [[ ", $depends," == *", $font,"* ]] || fail "Depends lacks $font"
done
# Qt's libraries only recommend some of the platform plugins; the packages
# that hold the X11 and offscreen plugins here must be depended on.
multiarch=$(dpkg-architecture -a "$(dpkg-deb --field "$deb" Architecture)" -qDEB_HOST_MULTIARCH 2>/dev/null)
for plugin in libqxcb.so libqoffscreen.so; do
    owner=$(dpkg-query -S "/usr/lib/$multiarch/qt6/plugins/platforms/$plugin" | cut -d: -f1)
    pattern=", $owner( |,|\$)"
    [[ ", $depends" =~ $pattern ]] || fail "Depends lacks ${owner:-the package}, which holds the platform plugin $plugin"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ "$recommends" == "qt6-translations-l10n, qt6-wayland" ]] || fail "Recommends is '$recommends'"
maintainer=$(dpkg-deb --field "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer '$maintainer' is not a name with an address"

# The package's time is the release's, the changelog's newest (first)
# entry, wherever and whenever it was built; and every member has the mode
# dpkg-deb gives it whatever the umask: the ar members 0644, folders and
# the program 0755, every other file 0644, owned by root.
newest=$(sed -n 's/^ -- .*>  //p' "$source/debian/changelog" | head -n 1)
release_time=$(date -u -d "$newest" +%s)
echo "Release time: $newest ($release_time)"
/usr/bin/python3 - "$deb" "$release_time" <<'EOF_PY' || fail "the package's members (times, modes, owners)"
import io, subprocess, sys, tarfile

deb, release = sys.argv[1], int(sys.argv[2])
problems = []
with open(deb, "rb") as f:
    data = f.read()
offset, members = 8, []
while offset < len(data):
    header = data[offset:offset + 60]
    name = header[0:16].decode().strip()
    mtime, mode, size = int(header[16:28]), header[40:48].decode().strip(), int(header[48:58])
    members.append(name)
    if mode != "100644":
        problems.append(f"ar member {name}: mode {mode}, not 100644")
    if mtime != release:
        problems.append(f"ar member {name}: time {mtime}")
    offset += 60 + size + size % 2
if members[0] != "debian-binary" or len(members) != 3:
    problems.append(f"ar members {members}")
for part in ("--ctrl-tarfile", "--fsys-tarfile"):
    tar = subprocess.run(["dpkg-deb", part, deb], check=True, capture_output=True).stdout
    for member in tarfile.open(fileobj=io.BytesIO(tar)):
        wanted = 0o755 if member.isdir() or member.name == "./usr/bin/kerbolin" else 0o644
        if member.mode != wanted:
            problems.append(f"{part[2:6]} {member.name}: mode {member.mode:04o}, not {wanted:04o}")
        if member.mtime != release:
            problems.append(f"{part[2:6]} {member.name}: time {member.mtime}")
        if (member.uid, member.gid, member.uname, member.gname) != (0, 0, "root", "root"):
            problems.append(f"{part[2:6]} {member.name}: owned by {member.uname}:{member.gname}")
if problems:
    print("\n".join(problems))
sys.exit(1 if problems else 0)
EOF_PY

# Exactly these files, nothing from the build tree or the tests.
expected=(
    ./usr/bin/kerbolin
    "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml"
    ./usr/share/doc/kerbolin/copyright
    ./usr/share/doc/kerbolin/changelog.gz
    ./usr/share/man/man1/kerbolin.1.gz
    ./usr/share/man/de/man1/kerbolin.1.gz
)
for size in "${icon_sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/kerbolin.png")
done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) \
          <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) >"$scratch/contents.diff"; then
    echo "Package contents differ from the expected list (< expected, > packaged):"
    cat "$scratch/contents.diff"
    fail "package contents"
fi

root=$scratch/root
dpkg-deb --extract "$deb" "$root"
program=$root/usr/bin/kerbolin

# The debug symbols in a package of their own, as dh_strip makes it: the
# program stripped of them, and its build ID naming the file that holds
# them, so that a debugger finds them for a crash report.
ddebs=("$scratch"/out/kerbolin-dbgsym_*.deb)
build_id=$(readelf --notes "$program" | sed -n 's/^ *Build ID: //p')
if [ ! -f "${ddebs[0]}" ]; then
    fail "no debug symbols package kerbolin-dbgsym in $scratch/out"
elif [ -z "$build_id" ]; then
    fail "the program has no build ID"
else
    echo "Debug symbols: $(basename "${ddebs[0]}"), build ID $build_id"
    symbols=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
    dpkg-deb --contents "${ddebs[0]}" | awk '{ print $6 }' | grep -qxF "$symbols" \
        || fail "kerbolin-dbgsym lacks $symbols"
    dpkg-deb --extract "${ddebs[0]}" "$scratch/dbgsym"
    readelf --sections "$scratch/dbgsym/$symbols" | grep -q '\.debug_info' \
        || fail "$symbols holds no debugging information"
fi
if readelf --sections "$program" | grep -q '\.debug_info'; then
    fail "the packaged program is not stripped of its debugging information"
fi

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
# Checks the metainfo together with the desktop entry it names as launchable.
appstreamcli validate-tree --no-net "$root" || fail "installed tree metadata"

# The manual pages in the man macros, with neither mandoc nor groff finding
# fault; the German one says that there are no options.
for page in "$root/usr/share/man/man1/kerbolin.1.gz" "$root/usr/share/man/de/man1/kerbolin.1.gz"; do
    zcat "$page" >"$scratch/page.1"
    lint=$(mandoc -T lint -W style "$scratch/page.1" 2>&1)
    [ -z "$lint" ] || fail "mandoc on ${page#"$root"}: $lint"
    groff=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$groff" ] || fail "man --warnings on ${page#"$root"}: $groff"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/de/man1/kerbolin.1.gz" 2>/dev/null >"$scratch/de.txt"
# shellcheck disable=SC2015 # fails when either check is false
grep -q '^OPTIONEN' "$scratch/de.txt" && grep -A1 '^OPTIONEN' "$scratch/de.txt" | grep -q 'Keine\.' \
    || fail "German manual page has no OPTIONEN section saying Keine."
# Both pages list the exit statuses the program has: 0 when the window is
# closed, 1 when it cannot start (no display); the tags of the rendered section.
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/kerbolin.1.gz" 2>/dev/null >"$scratch/en.txt"
for heading in "en.txt:EXIT STATUS" "de.txt:RÜCKGABEWERT"; do
    statuses=$(awk -v heading="${heading#*:}" '$0 == heading { inside = 1; next } /^[^ ]/ { inside = 0 }
                   inside && /^       [0-9]+( |$)/ { printf "%s ", $1 }' "$scratch/${heading%%:*}")
    [ "$statuses" = "0 1 " ] || fail "manual page ${heading%%:*} lists exit statuses '${statuses}' under ${heading#*:}"
done
# The copyright file in the machine-readable format, one licence each, as
# Debian's own parser of that format reads it (strictly: a licence text line
# without its leading space ends the paragraph there).
copyright=$root/usr/share/doc/kerbolin/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in the machine-readable format"
/usr/bin/python3 - "$copyright" <<'EOF_PY' || fail "copyright does not parse as machine-readable copyright"
import sys
from debian.copyright import Copyright

with open(sys.argv[1], encoding="utf-8") as f:
    parsed = Copyright(f, strict=True)
for files in parsed.all_files_paragraphs():
    if not (files.license and files.license.synopsis and files.license.text.strip()):
        sys.exit(f"{' '.join(files.files)}: no licence with its text")
EOF_PY
[ "$(zcat "$root/usr/share/doc/kerbolin/changelog.gz" | head -n 1)" = "kerbolin ($(dpkg-deb --field "$deb" Version)) stable; urgency=medium" ] \
    || fail "changelog does not start with this version"

# Enlarged icons: right size, and no colours beyond those of the 32x32 drawing
# (a smoothing filter would add many in-between shades).
drawn_colours=$(identify -format '%k' "$root/usr/share/icons/hicolor/32x32/apps/kerbolin.png")
for size in "${icon_sizes[@]}"; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/kerbolin.png
    read -r width height colours < <(identify -format '%w %h %k\n' "$icon")
    echo "Icon ${size}x${size}: ${width}x${height}, $colours colours"
    # shellcheck disable=SC2015 # fails when either check is false
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "icon $size is ${width}x${height}"
    [ "$colours" = "$drawn_colours" ] || fail "icon $size has $colours colours, the drawing $drawn_colours"
done

# The package ships no libraries, so the program must take all of them from
# the system, with no run path of its own into a build tree or elsewhere.
if readelf --dynamic "$program" | grep -E 'RPATH|RUNPATH'; then
    fail "installed program carries its own library search path"
fi
# Its libraries as its own loader finds them in the system's folders (what
# ldd shows, but also for a program of another processor): each found, the
# C library and Qt's among them.
loader=$(readelf --program-headers "$program" | sed -n 's/^ *\[Requesting program interpreter: \(.*\)\]$/\1/p')
if [ -z "$loader" ] || ! "${emulator[@]}" "$loader" --list "$program" >"$scratch/libraries" 2>&1; then
    cat "$scratch/libraries" 2>/dev/null
    fail "the libraries of the installed program cannot be listed (loader '${loader:-none}')"
fi
if grep 'not found' "$scratch/libraries"; then
    fail "installed program misses libraries"
fi
for library in libc.so.6 libQt6Core.so.6 libQt6Widgets.so.6; do
    grep -q "^[[:space:]]*$library => /" "$scratch/libraries" || fail "the program's libraries do not include $library"
done

# The hardening of the packaged program, as hardening-check reads it: what
# it cannot see in any program built here is left out, as in the build's
# own hardening tests (tests/hardening).
unseen=(--nocfprotection --nofortify)
hardening_help=$(hardening-check --help 2>&1)
if [[ "$hardening_help" == *--nobranchprotection* ]] && [ "$(dpkg-deb --field "$deb" Architecture)" != arm64 ]; then
    unseen+=(--nobranchprotection)
fi
hardening-check "${unseen[@]}" "$program" || fail "hardening of the packaged program"

# Start it headless and stop it after a while: still running by then
# (timeout's status 124) means it started up and neither crashed nor quit.
QT_QPA_PLATFORM=offscreen timeout -k 5 3 "${emulator[@]}" "$program" >"$scratch/run.log" 2>&1
status=$?
if [ $status -ne 124 ]; then
    cat "$scratch/run.log"
    fail "unpacked program ended by itself with status $status instead of running until stopped"
fi

# Debian's own package checker, silent at error and warning level; what it
# still says below that is shown in the log.
# Debian's own package checker on the .changes, which takes in the source
# package (.dsc) and the .deb, silent at error and warning level; what it
# still says below that is shown in the log.
changes=("$scratch"/out/*.changes)
if ! lintian --fail-on error,warning --display-info --pedantic --display-experimental "${changes[@]}" \
        >"$scratch/lintian.log" 2>&1; then
    fail "lintian"
fi
grep -v "running with root privileges" "$scratch/lintian.log"
# The build ran the unit and headless window tests on what it built (none
# under DEB_BUILD_OPTIONS=nocheck, which build_package.sh leaves out).
tests_line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' "$scratch/out/build.log" | tail -n 1)
echo "The build's tests: ${tests_line:-none}"
[[ "$tests_line" =~ ^100%\ tests\ passed,\ 0\ tests\ failed\ out\ of\ [1-9] ]] \
    || fail "the package build ran no tests, or not all passed"

# Every compiler and linker call in the build log with the flags
# dpkg-buildflags gives (hardening included), none left out.
if ! blhc --all "$scratch/out/build.log" >"$scratch/blhc.log" 2>&1; then
    cat "$scratch/blhc.log"
    fail "blhc on the build log"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Package checks passed"
