#!/usr/bin/env bash
# install_test.sh DEBIAN_ROOT SUITE PACKAGE_DIR SCRATCH TITLE [ARCH]
#
# Installs the built package the way a user with a bare system does, with
# apt and without recommended packages, into a fresh minimal Debian root of
# SUITE (made by DEBIAN_ROOT, script/debian-root; of ARCH if given, e.g.
# arm64, run under emulation; status 77 where this machine cannot run
# programs of ARCH), and starts it there: with
# Qt's offscreen platform, on a real X server, and without any display. In a
# plain root shell (no LANG, no XDG_RUNTIME_DIR) nothing may appear on stderr
# but the one German line that says there is no display. TITLE is the
# build's window title, by which the window is found.
#
# The same file runs inside the root as "install_test.sh inside DISPLAY".
set -uo pipefail

readonly DESIGN_SIZE="508x459"
readonly NO_DISPLAY="Kerbolin: Keine grafische Oberfläche erreichbar; das Programm braucht X11 oder Wayland."

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to $1 seconds for the file $2, and only while the process $3 (if
# given) runs; false if the file did not come.
wait_for_file() {
    local tenths=$(($1 * 10))
    while [ ! -e "$2" ] && [ $tenths -gt 0 ] && { [ -z "${3:-}" ] || kill -0 "$3" 2>/dev/null; }; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    [ -e "$2" ]
}

inside() {
    local display=$1
    cd /check || exit 1
    # Root writes here; the files go back to the owner of the scratch folder.
    trap 'chown -R "$(stat -c %u:%g /check)" /check' EXIT
    if ! { apt-get update -q && DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends ./package/*.deb; } >install.log 2>&1; then
        cat install.log
        echo "FAIL: apt-get could not install the package"
        exit 1
    fi
    echo "Installed: $(dpkg-query -W -f='${Package} ${Version}' kerbolin)"

    # Started like this, the program runs until stopped (timeout's 124).
    QT_QPA_PLATFORM=offscreen timeout 3 kerbolin >offscreen.out 2>offscreen.err
    status=$?
    [ $status -eq 124 ] || fail "offscreen: ended by itself with status $status"
    # shellcheck disable=SC2015 # fails when either check is false
    [ ! -s offscreen.out ] && [ ! -s offscreen.err ] || fail "offscreen: printed $(cat offscreen.out offscreen.err)"

    # No display at all, and a display nobody serves.
    local case_name environment
    for case_name in "no DISPLAY" "DISPLAY of no server"; do
        environment=()
        [ "$case_name" = "DISPLAY of no server" ] && environment=(DISPLAY=:4097)
        env "${environment[@]}" timeout 10 kerbolin >nodisplay.out 2>nodisplay.err
        status=$?
        [ $status -eq 1 ] || fail "$case_name: exit status $status, not 1"
        [ ! -s nodisplay.out ] || fail "$case_name: printed on stdout: $(cat nodisplay.out)"
        [ "$(cat nodisplay.err)" = "$NO_DISPLAY" ] || fail "$case_name: stderr was: $(cat nodisplay.err)"
    done

    # On the X server outside; the test there looks at the window, then
    # tells us to stop it.
    DISPLAY=$display kerbolin >x11.out 2>x11.err &
    local program=$!
    touch started
    wait_for_file 60 looked || fail "nobody looked at the window"
    if kill -0 $program 2>/dev/null; then
        kill $program
        wait $program
        status=$?
        [ $status -eq 143 ] || fail "X11: ended with status $status when stopped"
    else
        wait $program
        fail "X11: ended by itself with status $?"
    fi
    # shellcheck disable=SC2015 # fails when either check is false
    [ ! -s x11.out ] && [ ! -s x11.err ] || fail "X11: printed $(cat x11.out x11.err)"
    exit $((failures > 0))
}

if [ "${1:-}" = inside ]; then
    inside "$2"
fi

debian_root=$1 suite=$2 package_dir=$3 scratch=$4 title=$5 arch=${6:-}
# as_root: the roots need root, through sudo for a normal user.
# shellcheck source=SCRIPTDIR/../script/lib.sh
source "$(dirname "$debian_root")/lib.sh"
apt_cache=$(apt_cache_of "$suite${arch:+-$arch}")

# An earlier run that was stopped may have left files the root wrote.
as_root rm -rf "$scratch"
mkdir -p "$scratch/package"
cp "$package_dir"/kerbolin_*.deb "$scratch/package/" || { echo "FAIL: no package in $package_dir"; exit 1; }
cp "${BASH_SOURCE[0]}" "$scratch/install_test.sh"

root=$(as_root_for_roots "$debian_root" path ${arch:+--arch "$arch"} "$suite" ca-certificates)
status=$?
if [ $status -eq 77 ]; then
    # With CI=true every part must run: a machine that cannot is a failure.
    [ "${CI:-}" = true ] && { echo "FAIL: this machine cannot run $arch programs (see above), and CI=true"; exit 1; }
    echo "SKIP: this machine cannot run $arch programs (see above), so the package is not installed into a root"
    exit 77
fi
[ $status -eq 0 ] || { echo "FAIL: no $suite${arch:+ $arch} root"; exit 1; }
echo "Root: $root"

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; }
trap cleanup EXIT
# A display number of its own, told by the server once it listens; at the
# 96 dpi a desktop's X server reports (Xvfb's own default is 100). Without
# -noreset the server resets each time its last client leaves, as every
# xdotool look below does, and refuses a client that connects meanwhile: the
# program under emulation, slow to connect, was refused so once in CI.
Xvfb -displayfd 1 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    [ -n "$(sed -n 1p "$scratch/display")" ] && [ "$(wc -l <"$scratch/display")" -ge 1 ] && break
    sleep 0.1
done
display=:$(sed -n 1p "$scratch/display")
[ "$display" != ":" ] || { cat "$scratch/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

# One run at a time per downloaded-package cache: apt locks it.
as_root_for_roots flock "$apt_cache/.lock" "$debian_root" run "$root" --bind "$scratch:/check" \
    --bind "$apt_cache:/var/cache/apt/archives" --bind /tmp/.X11-unix:/tmp/.X11-unix \
    -- bash /check/install_test.sh inside "$display" &
inner=$!

# The window as it opens on the X server: shown, at its design size.
if wait_for_file 600 "$scratch/started" $inner; then
    geometry=
    for _ in $(seq 200); do
        window=$(DISPLAY=$display xdotool search --onlyvisible --name "^${title//./\\.}\$" 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            geometry=$(DISPLAY=$display xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
            break
        fi
        sleep 0.1
    done
    echo "X11 window: ${geometry:-none}"
    [ "$geometry" = "$DESIGN_SIZE" ] || fail "X11: window $title ${geometry:-not shown}, expected $DESIGN_SIZE"
fi
touch "$scratch/looked"
wait $inner || fail "inside the $suite root (see above)"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The package installs and starts on $suite"
