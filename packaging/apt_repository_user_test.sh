#!/usr/bin/env bash
# apt_repository_user_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH
#
# The signed apt repository that SOURCE/script/apt-repository makes from the
# package files in PACKAGE_DIR, used as a user of a fresh minimal root of
# SUITE uses it (a root made and cached by SOURCE/script/debian-root), over
# http from 127.0.0.1, with the user's commands as the docs give them (read
# as data, never run as a script): "apt install" installs the package and
# the keyring package, which takes over the sources file's Signed-By; a
# tampered InRelease, a Packages index that does not match its InRelease and
# a changed package file, each offering a newer version, are refused and
# nothing is upgraded from them; the newer version arrives with "apt
# upgrade". Then, the user's and the maintainer's clocks moved on with
# faketime: an index past its Valid-Until is refused, refreshed it is taken,
# an older one replayed is not; the key extended before it expires and then
# replaced by a new one reach the user with "apt upgrade", and "apt update"
# keeps working past the key's first expiry and once the new key signs. The
# keys are made for the test, in its own GNUPGHOME.
#
# The same file runs inside the root as "apt_repository_user_test.sh inside
# SUITE URL VERSION NEWER".
set -uo pipefail

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

inside() {
    local suite=$1 url=$2 version=$3 newer=$4 arch
    arch=$(dpkg --print-architecture)
    cd /check || exit 1
    # Root writes here; the files go back to the owner of the scratch
    # folder. The package files fetched from the test's repositories do not
    # stay in the shared download cache.
    trap 'rm -f /var/cache/apt/archives/kerbolin* /var/cache/apt/archives/partial/kerbolin*
          chown -R "$(stat -c %u:%g /check)" /check' EXIT
    export DEBIAN_FRONTEND=noninteractive
    # serve NAME: the repository the user's address now leads to.
    serve() { ln -sfn "$1" served/current; }
    installed() { dpkg-query -W -f='${Status} ${Version}' "${1:-kerbolin}" 2>/dev/null | sed -n 's/^install ok installed //p'; }
    local sources=/etc/apt/sources.list.d/kerbolin.sources key=/usr/share/keyrings/kerbolin-archive-keyring.gpg

    # The user's commands, one step a line (made from the docs by the test).
    serve first
    local step path text words
    while read -r step path text; do
        case $step in
            fetch) cp "served/current/$text" "$path" || fail "the key could not be put at $path" ;;
            sources) cp "$text" "$path" ;;
            update) apt-get update -q > update.log 2>&1 || { cat update.log; fail "the user's apt update"; } ;;
            # The packages the docs name, split into words.
            install) read -r -a words <<< "$path $text"; apt-get install -y -q "${words[@]}" > install.log 2>&1 || { cat install.log; fail "the user's apt install"; } ;;
        esac
    done < user-steps
    echo "Installed from the repository: kerbolin $(installed), kerbolin-archive-keyring $(installed kerbolin-archive-keyring)"
    [ "$(installed)" = "$version" ] || fail "installed '$(installed)', not $version"
    grep -q "$url/current $suite/main $arch Packages" <(apt-cache policy kerbolin) \
        || fail "apt-cache policy does not show the repository: $(apt-cache policy kerbolin)"
    grep -qx "Signed-By: $key" "$sources" || fail "the keyring package did not take over Signed-By: $(cat "$sources")"
    echo "The sources file:"
    sed 's/^/  /' "$sources"

    # The steps in time: the user's clock | repository served | what the user
    # runs | kerbolin, kerbolin-archive-keyring (the keyring's file in the
    # served repository) installed after it | what apt must do: take it, keep
    # the lists it has, or refuse saying so
    local clock name run expected package keyring log status lists
    lists=$(find /var/lib/apt/lists -name "*_current_dists_${suite}_InRelease")
    while IFS='|' read -r clock name run package keyring expected; do
        serve "$name"
        log=$name$clock.log
        at() { if [ "$clock" = now ]; then "$@"; else faketime -f "$clock" "$@"; fi; }
        at apt-get update -q > "$log" 2>&1
        status=$?
        if [ "$expected" = take ] || [ "$expected" = keep ]; then
            [ $status -eq 0 ] || { cat "$log"; fail "$name at $clock: apt-get update failed"; }
            [ "$run" != upgrade ] || at apt-get upgrade -y -q >> "$log" 2>&1 \
                || { cat "$log"; fail "$name at $clock: apt-get upgrade failed"; }
            # The lists are this repository's, or (an older index replayed)
            # the ones before.
            if [ "$expected" = take ]; then
                cmp -s "served/$name/dists/$suite/InRelease" "$lists" || { cat "$log"; fail "$name at $clock: apt did not take its index"; }
                echo "$name at $clock: apt took it"
            else
                cmp -s "served/$name/dists/$suite/InRelease" "$lists" && fail "$name at $clock: apt took the older index"
                echo "$name at $clock: apt kept the newer lists: $(grep -m1 -E "$url/current $suite InRelease" "$log")"
            fi
        else
            # Refused on download, the update before it went well. Refused
            # on update, apt warns and keeps the lists it had, or stops
            # (status 100); either way, the upgrade must bring nothing.
            if [ "$run" = upgrade ]; then
                [ $status -eq 0 ] || { cat "$log"; fail "$name at $clock: apt-get update failed"; }
                at apt-get upgrade -y -q >> "$log" 2>&1
                status=$?
                [ $status -ne 0 ] || fail "$name at $clock: apt-get upgrade did not fail"
            else
                at apt-get upgrade -y -q > "$log.upgrade" 2>&1
            fi
            if grep -Eq "$expected" "$log"; then
                echo "$name at $clock: apt refused (status $status): $(grep -E -m1 "$expected" "$log" | sed 's/^ *//')"
            else
                cat "$log"
                fail "$name at $clock: apt did not refuse saying /$expected/"
            fi
        fi
        [ "$(installed)" = "${package/newer/$newer}" ] || fail "$name at $clock: kerbolin $(installed) is installed, not $package"
        # shellcheck disable=SC2015 # fails when either check is false
        [ "$(installed kerbolin-archive-keyring)" = "$(cat "served/$keyring/keyring-version")" ] \
            && cmp -s "served/$keyring/kerbolin-archive-keyring.gpg" "$key" \
            || fail "$name at $clock: kerbolin-archive-keyring $(installed kerbolin-archive-keyring) is installed, not $keyring's"
        grep -qx "Signed-By: $key" "$sources" || fail "$name at $clock: Signed-By changed: $(cat "$sources")"
    done <<'TABLE'
now|tampered-inrelease|update|1.1|first|(BADSIG .*Kerbolin test archive|Message has been manipulated)
now|mismatched-packages|update|1.1|first|(Hash Sum mismatch|File has unexpected size)
now|changed-package|upgrade|1.1|first|(Hash Sum mismatch|File has unexpected size)
now|newer|upgrade|newer|first|take
+31d|newer|update|newer|first|is expired
+31d|refreshed31|update|newer|first|take
+31d|refreshed20|update|newer|first|keep
+31d|first|update|newer|first|is expired
+31d|extended|upgrade|newer|extended|take
+400d|extended400|update|newer|extended|take
+400d|announced|upgrade|newer|announced|take
+401d|rotated|upgrade|newer|rotated|take
TABLE
    exit $((failures > 0))
}

if [ "${1:-}" = inside ]; then
    inside "$2" "$3" "$4" "$5"
fi

source=$1 suite=$2 package_dir=$3 scratch=$4
# as_root (sudo for a normal user) and apt_cache_of.
source "$source/script/lib.sh"
apt_cache=$(apt_cache_of "$suite")

quit() {
    echo "FAIL: $*"
    exit 1
}

# An earlier run that was stopped may have left files the root wrote.
as_root rm -rf "$scratch"
mkdir -p "$scratch/served" "$scratch/packages"
debs=("$package_dir"/*.deb)
[ -f "${debs[0]}" ] || quit "no package in $package_dir"
# The package kerbolin of this machine's architecture (not its debug
# symbols, which may lie beside it), and the other architecture of the
# repository.
arch=$(dpkg --print-architecture)
other=arm64
[ "$arch" != arm64 ] || other=amd64
of_arch() {
    local file
    for file in "${debs[@]}"; do
        [ "$(dpkg-deb --show --showformat='${Package} ${Architecture}' "$file")" = "kerbolin $1" ] && echo "$file" && return 0
    done
    return 1
}
deb=$(of_arch "$arch") || quit "no package kerbolin of $arch in $package_dir"
cp "${BASH_SOURCE[0]}" "$scratch/apt_repository_user_test.sh"

# The user's commands as the docs give them. Each line of the block must be
# one of the forms known here; they become the steps the root runs. The code
# name comes from the root's os-release.
docs="$source/docs/packaging.md"
grep -qxF 'sudo tee /etc/apt/sources.list.d/kerbolin.sources <<EOF' "$docs" 2> /dev/null || docs=''
[ -n "$docs" ] || quit "no docs tell the user how to add the repository"
echo "The user's commands from ${docs#"$source"/}"
awk '/^```/ { if (block) { if (mine) { printf "%s", lines; exit } block = 0; next }
             block = 1; lines = ""; mine = 0; next }
     block { lines = lines $0 "\n"; if ($0 == "sudo tee /etc/apt/sources.list.d/kerbolin.sources <<EOF") mine = 1 }' \
    "$docs" > "$scratch/docs-block"
# shellcheck disable=SC2016 # the docs' text, not to expand
codename='$(. /etc/os-release && echo "$VERSION_CODENAME")'
url=https://kerbolin.example/apt key_file='' key_url='' fingerprint_checked=false
: > "$scratch/user-steps"
in_file=''
while IFS= read -r line; do
    if [ -n "$in_file" ]; then
        if [ "$line" = EOF ]; then
            grep -q '[$`\\]' "$scratch/sources-file" && quit "the docs' sources file has an expansion the test does not know"
            echo "sources $in_file /check/sources-file" >> "$scratch/user-steps"
            in_file=''
        else
            printf '%s\n' "${line//"$codename"/$suite}" >> "$scratch/sources-file"
        fi
        continue
    fi
    read -r -a words <<< "$line"
    case $line in
        "sudo wget -O "*) key_file=${words[3]} key_url=${words[4]}
            echo "fetch $key_file ${key_url##*/}" >> "$scratch/user-steps" ;;
        "gpg --show-keys "*) [ "${words[2]}" = "$key_file" ] && fingerprint_checked=true ;;
        "sudo tee /etc/apt/sources.list.d/kerbolin.sources <<EOF") in_file=${words[2]}; : > "$scratch/sources-file" ;;
        "sudo apt update") echo update >> "$scratch/user-steps" ;;
        "sudo apt install "*) echo "install ${words[*]:3}" >> "$scratch/user-steps" ;;
        *) quit "the docs give the user a line the test does not know: $line" ;;
    esac
done < "$scratch/docs-block"
sed 's/^/  /' "$scratch/docs-block"
[ "$(sed -n 's/^URIs: //p' "$scratch/sources-file")" = "$url" ] || quit "the docs' sources file names no repository at $url"
[ "$key_url" = "$url/kerbolin-archive-keyring.gpg" ] || quit "the docs fetch the key from $key_url, not from the repository"
[ "$(sed -n 's/^Signed-By: //p' "$scratch/sources-file")" = "$key_file" ] || quit "Signed-By names another file than the key fetched"
[[ $key_file == /etc/apt/keyrings/* ]] || quit "the docs put the key at $key_file, not under /etc/apt/keyrings"
$fingerprint_checked || quit "the docs do not have the user check the key's fingerprint with gpg --show-keys"
grep -qx "Suites: $suite" "$scratch/sources-file" || quit "the docs' sources file names another suite than $suite"
grep -q '^install .*kerbolin-archive-keyring' "$scratch/user-steps" || quit "the docs do not install kerbolin-archive-keyring"
# At the test's repository instead of the published address.
sed -i "s|^URIs: .*|URIs: http://127.0.0.1:PORT/current|" "$scratch/sources-file"
version=$(dpkg-deb --field "$deb" Version)

# repack DEB OUT FIELD VALUE: the package with one control field changed,
# built anew.
repack() {
    local tree=$scratch/repack
    rm -rf "$tree"
    dpkg-deb --raw-extract "$1" "$tree" || return 1
    sed -i "s/^$3: .*/$3: $4/" "$tree/DEBIAN/control"
    dpkg-deb --root-owner-group --build "$tree" "$2" > /dev/null
}
newer=$version+1
newer_deb=$scratch/packages/kerbolin_${newer}_$arch.deb
repack "$deb" "$newer_deb" Version "$newer" || quit "could not repack the package as $newer"
# For the other architecture's index: its package where PACKAGE_DIR has
# one, else this one labelled so, which this machine's root must not take.
other_deb=$(of_arch "$other") || {
    other_deb=$scratch/packages/kerbolin_${version}_$other.deb
    repack "$deb" "$other_deb" Architecture "$other" || quit "could not repack the package as $other"
}

# The maintainer's keys, made for this run: the archive key, to expire in a
# year, and the one to replace it.
export GNUPGHOME=$scratch/gnupg
mkdir -m 0700 "$GNUPGHOME"
trap 'gpgconf --kill all 2>/dev/null' EXIT
for name in 'Kerbolin test archive <archive@kerbolin.example>:1y' 'Kerbolin test archive 2 <archive2@kerbolin.example>:never'; do
    gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
        --quick-gen-key "${name%:*}" ed25519 sign "${name##*:}" 2> "$scratch/gpg.log" \
        || { cat "$scratch/gpg.log"; quit "no key for the test"; }
done

# The maintainer's runs, each at its time, each published repository kept
# as the user will be served it: name | clock | arguments
repository=$scratch/repository
while IFS='|' read -r name clock arguments; do
    [ "$name" != extended ] || gpg --batch --quiet --quick-set-expire \
        "$(gpg --with-colons --list-keys archive@kerbolin.example | awk -F: '$1 == "fpr" { print $10; exit }')" 3y
    if [ "$clock" = now ]; then at=(); else at=(faketime -f "$clock"); fi
    eval "set -- $arguments"
    "${at[@]}" "$source/script/apt-repository" "$@" > /dev/null 2> "$scratch/$name.told" \
        || { cat "$scratch/$name.told"; quit "script/apt-repository did not make the repository $name"; }
    mkdir "$scratch/served/$name"
    cp -a "$repository/public/." "$scratch/served/$name/"
    awk '$1 == "Package:" { mine = $2 == "kerbolin-archive-keyring" } mine && $1 == "Version:" { print $2; exit }' \
        "$scratch/served/$name/dists/$suite/main/binary-$arch/Packages" > "$scratch/served/$name/keyring-version"
done <<'TABLE'
first|now|--key archive@kerbolin.example "$repository" "$deb" "$other_deb"
newer|now|--key archive@kerbolin.example "$repository" "$newer_deb"
refreshed20|+20d|--refresh "$repository"
refreshed31|+31d|--refresh "$repository"
extended|+31d|--key archive@kerbolin.example "$repository"
extended400|+400d|--refresh "$repository"
announced|+400d|--key archive@kerbolin.example --trust archive2@kerbolin.example "$repository"
rotated|+401d|--key archive2@kerbolin.example "$repository"
TABLE

# The fingerprint the maintainer is told is the one the user's gpg
# --show-keys shows for the key fetched.
told=$(sed -n 's/^apt-repository: the fingerprint users check: //p' "$scratch/first.told")
shown=$(gpg --with-colons --show-keys "$scratch/served/first/kerbolin-archive-keyring.gpg" \
    | awk -F: '$1 == "pub" { primary = 1; next } $1 == "fpr" && primary { print $10; exit }')
# shellcheck disable=SC2015 # fails when either check is false
[ -n "$told" ] && [ "$told" = "$shown" ] || fail "the fingerprint told ($told) is not the one gpg --show-keys shows ($shown)"

# What the repository holds, per suite and architecture.
for s in bookworm trixie; do
    for a in "$arch" "$other"; do
        expected=$newer
        [ "$a" = "$arch" ] || expected=$version
        held=$(awk '$1 == "Package:" { mine = $2 == "kerbolin" } mine && $1 == "Version:" { print $2 }' \
            "$scratch/served/newer/dists/$s/main/binary-$a/Packages")
        [ "$held" = "$expected" ] || fail "the repository's $s $a index holds '$held', not $expected"
    done
done

# Each attack offers the newer version:
# an InRelease whose signed text was changed (the Date line);
cp -a "$scratch/served/newer" "$scratch/served/tampered-inrelease"
sed -i "0,/^Date: /s/^Date: .*/Date: $(date -u -R -d '1 hour ago')/" \
    "$scratch/served/tampered-inrelease/dists/$suite/InRelease"
# the detached Release and its signature beside it are genuine, so they go.
rm -f "$scratch/served/tampered-inrelease/dists/$suite/Release" "$scratch/served/tampered-inrelease/dists/$suite/Release.gpg"
# the newer version's InRelease over the first Packages index (the user has
# not seen the newer one, so apt takes the InRelease and fetches the index);
cp -a "$scratch/served/newer" "$scratch/served/mismatched-packages"
cp -a "$scratch/served/first/dists/$suite/main/binary-$arch/." "$scratch/served/mismatched-packages/dists/$suite/main/binary-$arch/"
# a package file other than the one the signed index names, of the same name.
cp -a "$scratch/served/newer" "$scratch/served/changed-package"
repack "$newer_deb" "$scratch/served/changed-package/pool/main/k/kerbolin/${newer_deb##*/}" Section misc \
    || quit "could not make the changed package"

root=$(as_root "$source/script/debian-root" path "$suite" ca-certificates faketime) || quit "no $suite root"
echo "Root: $root"

# Served over http from the loopback address, on a port the system picks;
# the server says which once it listens. It answers If-Modified-Since with
# the file, as a mirror replaying an old index would: apt judges each
# index it is offered by its signature and dates alone.
python3 -u - "$scratch/served" > "$scratch/http.log" 2>&1 <<'EOF_SERVER' &
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        del self.headers["If-Modified-Since"]
        return super().send_head()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
print("Serving HTTP on 127.0.0.1 port", server.server_address[1])
server.serve_forever()
EOF_SERVER
server=$!
trap 'kill $server 2>/dev/null; gpgconf --kill all 2>/dev/null' EXIT
port=
for _ in $(seq 200); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$scratch/http.log")
    [ -n "$port" ] || ! kill -0 $server 2>/dev/null && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$scratch/http.log"; quit "the http server did not start"; }
sed -i "s|PORT|$port|" "$scratch/sources-file"

# One run at a time per downloaded-package cache: apt locks it.
as_root flock "$apt_cache/.lock" "$source/script/debian-root" run "$root" --bind "$scratch:/check" \
    --bind "$apt_cache:/var/cache/apt/archives" \
    -- bash /check/apt_repository_user_test.sh inside "$suite" "http://127.0.0.1:$port" "$version" "$newer" \
    || fail "inside the $suite root (see above)"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The signed repository installs, upgrades, refuses and renews its key as it should on $suite"
