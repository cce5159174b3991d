#!/usr/bin/env bash
# apt_repository_user_test.sh SOURCE SUITE PACKAGE_DIR SCRATCH
#
# The signed apt repository that SOURCE/script/apt-repository makes from the
# package files in PACKAGE_DIR, used as a user of a fresh minimal root of
# SUITE uses it (a root made and cached by SOURCE/script/debian-root), over
# http from 127.0.0.1: with the key and the deb822 sources file (Signed-By)
# added as docs/packaging.md's lines add them, "apt install kerbolin" installs the
# package; a tampered InRelease, a Packages index that does not match its
# InRelease and a changed package file, each offering a newer version, are
# refused by apt and nothing is upgraded from them; the newer version put
# into the repository arrives with "apt upgrade". The key is made for the
# test, in its own GNUPGHOME.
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
    trap 'rm -f /var/cache/apt/archives/kerbolin_* /var/cache/apt/archives/partial/kerbolin_*
          chown -R "$(stat -c %u:%g /check)" /check' EXIT
    export DEBIAN_FRONTEND=noninteractive

    # use REPOSITORY: the sources file as the docs have the user write it,
    # through its here-document (which fills in the release's code name),
    # at that repository of the test instead of the published address.
    local readme_url keyring
    readme_url=$(sed -n 's/^URIs: //p' readme.sources)
    use() {
        local text
        text=$(eval "cat <<EOF_SOURCES
$(cat readme.sources)
EOF_SOURCES")
        printf '%s\n' "${text//"$readme_url"/$url/$1}" > /etc/apt/sources.list.d/kerbolin.sources
    }
    use current
    grep -qx "Suites: $suite" /etc/apt/sources.list.d/kerbolin.sources \
        || fail "the docs' sources file names another suite than $suite: $(cat /etc/apt/sources.list.d/kerbolin.sources)"
    # The key where the docs have the user put it, which Signed-By names.
    keyring=$(sed -n 's/^Signed-By: //p' /etc/apt/sources.list.d/kerbolin.sources)
    install -D -m 0644 "served/current/$(cat readme.keyfile)" "$keyring"
    echo "The sources file:"
    sed 's/^/  /' /etc/apt/sources.list.d/kerbolin.sources
    installed() { dpkg-query -W -f='${Status} ${Version}' kerbolin 2>/dev/null | sed -n 's/^install ok installed //p'; }

    if apt-get update -q > update.log 2>&1 && apt install -y -q kerbolin > install.log 2>&1; then
        echo "Installed from the repository: kerbolin $(installed)"
    else
        cat update.log install.log
        fail "apt install kerbolin from the repository"
    fi
    [ "$(installed)" = "$version" ] || fail "installed '$(installed)', not $version"
    grep -q "$url/current $suite/main $arch Packages" <(apt-cache policy kerbolin) \
        || fail "apt-cache policy does not show the repository: $(apt-cache policy kerbolin)"

    # repository | the step apt must refuse | what apt must say
    local name step expected status
    while IFS='|' read -r name step expected; do
        use "$name"
        apt-get update -q > "$name.log" 2>&1
        status=$?
        if [ "$step" = upgrade ]; then
            [ $status -eq 0 ] || { cat "$name.log"; fail "$name: apt-get update failed"; }
            apt upgrade -y -q >> "$name.log" 2>&1
            status=$?
        else
            # Whatever apt made of the lists, the upgrade must bring nothing.
            apt upgrade -y -q > "$name.upgrade.log" 2>&1
        fi
        if [ $status -eq 0 ] || ! grep -Eq "$expected" "$name.log"; then
            cat "$name.log"
            fail "$name: apt did not refuse the $step (status $status) saying /$expected/"
        else
            echo "$name: apt refused the $step: $(grep -E -m1 "$expected" "$name.log")"
        fi
        [ "$(installed)" = "$version" ] || fail "$name: kerbolin $(installed) is installed, not $version"
    done <<'TABLE'
tampered-inrelease|update|(BADSIG .*Kerbolin test archive|Message has been manipulated)
mismatched-packages|update|(Hash Sum mismatch|File has unexpected size)
changed-package|upgrade|(Hash Sum mismatch|File has unexpected size)
TABLE

    # The maintainer puts the newer version into the repository; the user's
    # sources stay as they are.
    use current
    ln -sfn newer served/current
    if apt-get update -q > newer.log 2>&1 && apt upgrade -y -q >> newer.log 2>&1; then
        echo "Upgraded from the repository: kerbolin $(installed)"
    else
        cat newer.log
        fail "apt upgrade from the repository with the newer version"
    fi
    [ "$(installed)" = "$newer" ] || fail "after apt upgrade kerbolin $(installed) is installed, not $newer"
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
# What docs/packaging.md tells a user: the sources file (its here-document) and
# the key fetched from the repository to where Signed-By names it.
user_docs=$source/docs/packaging.md
awk '/^sudo tee \/etc\/apt\/sources\.list\.d\/kerbolin\.sources <<EOF$/ { inside = 1; next }
     inside && /^EOF$/ { exit } inside' "$user_docs" > "$scratch/readme.sources"
grep -q '^Signed-By: ' "$scratch/readme.sources" || quit "$user_docs gives no sources file with Signed-By"
read -r _ _ _ key_path key_url < <(grep -m1 '^sudo wget -O ' "$user_docs") || quit "$user_docs does not say how to fetch the key"
[ "$key_path" = "$(sed -n 's/^Signed-By: //p' "$scratch/readme.sources")" ] \
    || quit "$user_docs puts the key at $key_path, but Signed-By names another file"
[ "${key_url%/*}" = "$(sed -n 's/^URIs: //p' "$scratch/readme.sources")" ] \
    || quit "$user_docs fetches the key from ${key_url%/*}, not from the repository it adds"
echo "${key_url##*/}" > "$scratch/readme.keyfile"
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

# The maintainer's key, made for this run.
export GNUPGHOME=$scratch/gnupg
mkdir -m 0700 "$GNUPGHOME"
trap 'gpgconf --kill all 2>/dev/null' EXIT
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
    --quick-gen-key 'Kerbolin test archive <archive@kerbolin.example>' ed25519 sign never 2> "$scratch/gpg.log" \
    || { cat "$scratch/gpg.log"; quit "no key for the test"; }

# The repository as first published, and the same once the newer version is
# put in; the sources file names "current", which points to the first.
repository=$scratch/repository
"$source/script/apt-repository" --key archive@kerbolin.example "$repository" "$deb" "$other_deb" > /dev/null \
    || quit "script/apt-repository did not make the repository"
cp -a "$repository/public" "$scratch/served/first"
"$source/script/apt-repository" --key archive@kerbolin.example "$repository" "$newer_deb" > /dev/null \
    || quit "script/apt-repository did not add the newer version"
cp -a "$repository/public" "$scratch/served/newer"
ln -s first "$scratch/served/current"

# What the repository holds, per suite and architecture.
for s in bookworm trixie; do
    for a in "$arch" "$other"; do
        expected=$newer
        [ "$a" = "$arch" ] || expected=$version
        held=$(awk '$1 == "Version:" { print $2 }' "$scratch/served/newer/dists/$s/main/binary-$a/Packages")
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
# the newer version's Packages index and files under the first InRelease;
cp -a "$scratch/served/newer" "$scratch/served/mismatched-packages"
cp -a "$scratch/served/first/dists/$suite/InRelease" "$scratch/served/first/dists/$suite/Release" \
    "$scratch/served/first/dists/$suite/Release.gpg" "$scratch/served/mismatched-packages/dists/$suite/"
# a package file other than the one the signed index names, of the same name.
cp -a "$scratch/served/newer" "$scratch/served/changed-package"
repack "$newer_deb" "$scratch/served/changed-package/pool/main/k/kerbolin/${newer_deb##*/}" Section misc \
    || quit "could not make the changed package"

root=$(as_root "$source/script/debian-root" path "$suite" ca-certificates) || quit "no $suite root"
echo "Root: $root"

# Served over http from the loopback address, on a port the system picks;
# the server says which once it listens.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$scratch/served" > "$scratch/http.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; gpgconf --kill all 2>/dev/null' EXIT
port=
for _ in $(seq 200); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$scratch/http.log")
    [ -n "$port" ] || ! kill -0 $server 2>/dev/null && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$scratch/http.log"; quit "the http server did not start"; }

# One run at a time per downloaded-package cache: apt locks it.
as_root flock "$apt_cache/.lock" "$source/script/debian-root" run "$root" --bind "$scratch:/check" \
    --bind "$apt_cache:/var/cache/apt/archives" \
    -- bash /check/apt_repository_user_test.sh inside "$suite" "http://127.0.0.1:$port" "$version" "$newer" \
    || fail "inside the $suite root (see above)"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The signed repository installs, upgrades and refuses as it should on $suite"
