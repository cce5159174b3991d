#!/usr/bin/env bash
# open_web_page_test.sh: what "script/run web" does with the page it built
# (open_web_page of script/lib.sh), on a table of desktops: with an X
# display, with Wayland alone (no XWayland), with both, and with neither.
# A stand-in xdg-open on PATH notes each call instead of opening a browser.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin"
cat > "$scratch/bin/xdg-open" << 'EOF'
#!/bin/sh
echo "xdg-open $*" >> "$OPEN_LOG"
EOF
chmod +x "$scratch/bin/xdg-open"

failures=0
page=$scratch/kerbolin.html
# DISPLAY|WAYLAND_DISPLAY|what xdg-open is asked to open ("-": not called)
while IFS='|' read -r display wayland opened; do
    log=$scratch/open.log
    rm -f "$log"
    output=$(
        unset DISPLAY WAYLAND_DISPLAY
        [ -z "$display" ] || export DISPLAY=$display
        [ -z "$wayland" ] || export WAYLAND_DISPLAY=$wayland
        export PATH=$scratch/bin:$PATH OPEN_LOG=$log KERBOLIN_WEB_PAGE=$page
        # shellcheck source=SCRIPTDIR/../../script/lib.sh
        source "$source_dir/script/lib.sh" && open_web_page
    )
    called=$(cat "$log" 2> /dev/null || echo -)
    case_name="DISPLAY='$display' WAYLAND_DISPLAY='$wayland'"
    if [ "$opened" = - ]; then
        expected=-
        said="No display to open it on"
    else
        expected="xdg-open $opened"
        said="The web edition: $page"
    fi
    expected=${expected//PAGE/$page}
    if [ "$called" != "$expected" ]; then
        printf 'FAIL: %s\n  xdg-open expected: %s\n  got:              %s\n' "$case_name" "$expected" "$called"
        failures=$((failures + 1))
    fi
    if [[ $output != *"$said"* ]]; then
        printf 'FAIL: %s\n  said: %s\n  not:  %s\n' "$case_name" "$output" "$said"
        failures=$((failures + 1))
    fi
done << 'EOF'
:0||PAGE
|wayland-0|PAGE
:0|wayland-0|PAGE
||-
EOF

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The page opened on every desktop, and was only named without one"
