# shellcheck shell=bash
# The web edition's page, $KERBOLIN_WEB_PAGE (build-web/kerbolin.html): the
# window generated from the layout table, with the core that build_web
# (script/lib/web.sh) makes inside; its manifest, worker and icons beside
# it. Sourced by script/lib.sh.

KERBOLIN_WEB_PAGE=${KERBOLIN_WEB_PAGE:-$KERBOLIN_WEB_BUILD/kerbolin.html}

# web_page_files DIR: the names of the files the page's build wrote into
# DIR (its page-files.txt), the page first: what a web server serves.
web_page_files() {
    cat "$1/page-files.txt"
}

# build_web_page: builds the core, then the page's generator natively in
# $KERBOLIN_WEB_BUILD/page (the layout table as JSON; no Qt, no tests), and
# the page from both, with its manifest, worker and icons beside it. The
# worker goes last, so that a server of the folder never offers a worker
# whose files are not there yet.
build_web_page() {
    build_web || return 1
    local native=$KERBOLIN_WEB_BUILD/page served name
    served=$(dirname "$KERBOLIN_WEB_PAGE")
    cmake -S "$KERBOLIN_ROOT" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKERBOLIN_BUILD_UI=OFF \
        -DKERBOLIN_BUILD_TESTS=OFF -DKERBOLIN_BUILD_BENCHMARKS=OFF \
        -DKERBOLIN_WEB_CORE="$KERBOLIN_WEB_BUILD/kerbolin-core-page.js" > /dev/null &&
        cmake --build "$native" --parallel "$(nproc)" --target kerbolin_web_page || return 1
    for name in $(web_page_files "$native/web/page" | grep -vx 'kerbolin-sw.js') kerbolin-sw.js; do
        cp "$native/web/page/$name" "$served/$name.new" && mv "$served/$name.new" "$served/$name" || return 1
    done
}

# open_web_page: says where the page is and opens it in the desktop's
# browser when there is a desktop; without one, that is all.
open_web_page() {
    echo "The web edition: $KERBOLIN_WEB_PAGE"
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open > /dev/null; then
        xdg-open "$KERBOLIN_WEB_PAGE"
    else
        echo "No display to open it on: open the file in a browser, or serve its folder with any static web server."
    fi
}

# test_web_page: builds the page, then its browser tests in $KERBOLIN_BUILD
# (configured by build_project) and runs them; the page of the tests is
# built anew there and must have the same bytes, and so must each file
# beside it.
test_web_page() {
    build_web_page &&
        cmake -S "$KERBOLIN_ROOT" -B "$KERBOLIN_BUILD" -DKERBOLIN_WEB_CORE="$KERBOLIN_WEB_BUILD/kerbolin-core-page.js" \
            > /dev/null &&
        cmake --build "$KERBOLIN_BUILD" --parallel "$(nproc)" --target kerbolin_web_page kerbolin_web_axe \
            kerbolin_web_puppeteer &&
        web_page_files "$KERBOLIN_BUILD/web/page" | while read -r name; do
            cmp "$(dirname "$KERBOLIN_WEB_PAGE")/$name" "$KERBOLIN_BUILD/web/page/$name" || exit 1
        done &&
        ctest --test-dir "$KERBOLIN_BUILD" -L web --no-tests=error --output-on-failure
}
