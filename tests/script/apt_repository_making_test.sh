#!/usr/bin/env bash
# apt_repository_making_test.sh: script/apt-repository on small package
# files of its own, with keys made for the test in a GNUPGHOME of its own:
# which suites and architectures each package lands in, the newer version
# replacing the older, the signature by the key asked for, the indexes'
# Valid-Until and their refresh, the keyring package and its versions, a
# repository of the older layout taken over, the errors a maintainer gets
# (a key, suite or file that is not there, one version in two files) with
# nothing written, and a run that fails half-way leaving the repository
# byte for byte as it was. The repository in use by apt is tested in
# packaging/apt_repository_user_test.sh.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tool=$source_dir/script/apt-repository
scratch=$(mktemp -d)
export GNUPGHOME=$scratch/gnupg
trap 'gpgconf --kill all 2>/dev/null; rm -rf "$scratch"' EXIT

failures=0
# expect WHAT EXPECTED ACTUAL
expect() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

mkdir -m 0700 "$GNUPGHOME"
for name in first second; do
    gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
        --quick-gen-key "Kerbolin $name test key <$name@kerbolin.example>" ed25519 sign never 2>/dev/null \
        || { echo "FAIL: no test key"; exit 1; }
done
fingerprint_of() { gpg --with-colons --list-keys "$1" | awk -F: '$1 == "fpr" { print $10; exit }'; }

# package VERSION ARCH: a package file named kerbolin, of that version and
# architecture.
package() {
    local tree=$scratch/tree-$1-$2
    mkdir -p "$tree/DEBIAN"
    cat > "$tree/DEBIAN/control" <<EOF_CONTROL
Package: kerbolin
Version: $1
Architecture: $2
Section: utils
Priority: optional
Maintainer: Test <test@kerbolin.example>
Description: test package
EOF_CONTROL
    dpkg-deb --root-owner-group --build "$tree" "$scratch/kerbolin_$1_$2.deb" > /dev/null
    echo "$scratch/kerbolin_$1_$2.deb"
}
# held OUTDIR [PACKAGE]: what each index of the repository holds of
# PACKAGE (kerbolin), "suite/arch=version ...".
held() {
    local index suite arch
    for index in "$1"/public/dists/*/main/binary-*/Packages; do
        suite=${index#"$1"/public/dists/} suite=${suite%%/*}
        arch=${index%/Packages} arch=${arch##*binary-}
        printf '%s/%s=%s ' "$suite" "$arch" \
            "$(awk -v p="${2:-kerbolin}" '$1 == "Package:" { mine = $2 == p } mine && $1 == "Version:" { print $2 }' "$index" | tr '\n' ',')"
    done
}
# keys_in OUTDIR: the primary keys' fingerprints in the published keyring.
keys_in() {
    gpg --with-colons --show-keys "$1/public/kerbolin-archive-keyring.gpg" \
        | awk -F: '$1 == "pub" { primary = 1; next } $1 == "fpr" && primary { print $10; primary = 0 }' | sort | paste -sd ' '
}
# state OUTDIR: every path under OUTDIR with its type, mode, link target and
# contents' checksum.
state() {
    (cd "$1" && find . -printf '%p %y %m %l\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
# signer OUTDIR SUITE: the fingerprint whose signature on InRelease gpgv
# accepts with the repository's published key.
signer() {
    gpgv --status-fd 1 --keyring "$1/public/kerbolin-archive-keyring.gpg" "$1/public/dists/$2/InRelease" 2>/dev/null \
        | awk '$2 == "VALIDSIG" { print $3 }'
}

amd64_1=$(package 1.1 amd64) arm64_1=$(package 1.1 arm64) amd64_2=$(package 1.2 amd64)
# The same versions built once more (on another release, say): other
# contents; and a package reprepro refuses (no section), which dpkg-deb reads.
mkdir "$scratch/again"
for arch in amd64 arm64; do
    sed -i 's/^Description: .*/Description: built again/' "$scratch/tree-1.1-$arch/DEBIAN/control"
    dpkg-deb --root-owner-group --build "$scratch/tree-1.1-$arch" "$scratch/again/kerbolin_1.1_$arch.deb" > /dev/null
done
sed -i '/^Section: /d; s/^Version: .*/Version: 1.3/' "$scratch/tree-1.2-amd64/DEBIAN/control"
dpkg-deb --root-owner-group --build "$scratch/tree-1.2-amd64" "$scratch/again/kerbolin_1.3_amd64.deb" > /dev/null

# Every package into both suites, each under its own architecture; the
# printed folder is the one to publish.
out=$scratch/both
printed=$("$tool" --key first@kerbolin.example "$out" "$amd64_1" "$arm64_1" 2> "$scratch/told")
expect "status, packages into both suites" 0 $?
expect "the folder printed" "$out/public" "$printed"
expect "the fingerprint told" "apt-repository: the fingerprint users check: $(fingerprint_of first@kerbolin.example)" \
    "$(cat "$scratch/told")"
expect "held, packages into both suites" \
    "bookworm/amd64=1.1, bookworm/arm64=1.1, trixie/amd64=1.1, trixie/arm64=1.1, " "$(held "$out")"
# The keyring package in every index, one version, with the signing key.
keyring_version=$(awk '$1 == "Package:" { mine = $2 == "kerbolin-archive-keyring" } mine && $1 == "Version:" { print $2 }' \
    "$out/public/dists/trixie/main/binary-amd64/Packages")
v=$keyring_version
expect "keyring package held" "bookworm/amd64=$v, bookworm/arm64=$v, trixie/amd64=$v, trixie/arm64=$v, " \
    "$(held "$out" kerbolin-archive-keyring)"
expect "keys in the keyring package" "$(fingerprint_of first@kerbolin.example)" \
    "$(dpkg-deb --fsys-tarfile "$out/public/pool/main/k/kerbolin-archive-keyring/kerbolin-archive-keyring_${v}_all.deb" \
        | tar -xOf - ./usr/share/keyrings/kerbolin-archive-keyring.gpg | gpg --with-colons --show-keys \
        | awk -F: '$1 == "fpr" { print $10; exit }')"
# A newer version replaces the older one, whose file leaves the pool.
"$tool" --key first@kerbolin.example "$out" "$amd64_2" > /dev/null 2>&1
expect "held, after a newer version" \
    "bookworm/amd64=1.2, bookworm/arm64=1.1, trixie/amd64=1.2, trixie/arm64=1.1, " "$(held "$out")"
expect "pool, after a newer version" "kerbolin_1.1_arm64.deb kerbolin_1.2_amd64.deb" \
    "$(cd "$out/public/pool/main/k/kerbolin" && echo *)"
for suite in bookworm trixie; do
    expect "signer of $suite" "$(fingerprint_of first@kerbolin.example)" "$(signer "$out" "$suite")"
done

# SUITE:FILE for one suite; the key by fingerprint, the second of two.
out=$scratch/one
"$tool" --key "$(fingerprint_of second@kerbolin.example)" "$out" "trixie:$amd64_1" > /dev/null 2>&1
expect "status, a package into trixie alone" 0 $?
expect "held, a package into trixie alone" "bookworm/amd64= bookworm/arm64= trixie/amd64=1.1, trixie/arm64= " "$(held "$out")"
expect "signer with the second key" "$(fingerprint_of second@kerbolin.example)" "$(signer "$out" trixie)"
# Another key on the next run: signed anew, the new key published.
"$tool" --key first@kerbolin.example "$out" > /dev/null 2>&1
expect "status, signed anew" 0 $?
expect "held, signed anew" "bookworm/amd64= bookworm/arm64= trixie/amd64=1.1, trixie/arm64= " "$(held "$out")"
expect "signer after changing the key" "$(fingerprint_of first@kerbolin.example)" "$(signer "$out" trixie)"

# date_of OUTDIR SUITE FIELD: a date of the suite's signed index, in seconds.
date_of() { date -u -d "$(sed -n "s/^$3: //p" "$1/public/dists/$2/InRelease")" +%s; }
out=$scratch/both
for suite in bookworm trixie; do
    expect "days $suite is valid" 30 $((($(date_of "$out" $suite Valid-Until) - $(date_of "$out" $suite Date)) / 86400))
done
# --refresh, run 20 days on, signs anew with the key of the last run.
signed=$(date_of "$out" trixie Date)
faketime -f +20d "$tool" --refresh "$out" > /dev/null 2>&1
expect "status, refreshed" 0 $?
expect "days between the signatures, refreshed 20 days on" 20 $((($(date_of "$out" trixie Date) - signed) / 86400))
expect "days valid, refreshed" 30 $((($(date_of "$out" trixie Valid-Until) - $(date_of "$out" trixie Date)) / 86400))
expect "held, refreshed" "bookworm/amd64=1.2, bookworm/arm64=1.1, trixie/amd64=1.2, trixie/arm64=1.1, " "$(held "$out")"
expect "signer, refreshed" "$(fingerprint_of first@kerbolin.example)" "$(signer "$out" trixie)"

# The keys change: the keyring package gets a newer version each time, and
# carries the keys users are to trust.
# step | options | keyring package: same or newer | keys in it | signer
# shellcheck disable=SC2034 # read by the table
first=$(fingerprint_of first@kerbolin.example) second=$(fingerprint_of second@kerbolin.example)
while IFS='|' read -r step options keyring keys by; do
    [ "$step" != "extended" ] || gpg --batch --quiet --quick-set-expire "$first" 5y
    eval "\"\$tool\" $options \"\$out\"" > /dev/null 2>&1
    expect "status, $step" 0 $?
    version=$(awk '$1 == "Package:" { mine = $2 == "kerbolin-archive-keyring" } mine && $1 == "Version:" { print $2 }' \
        "$out/public/dists/trixie/main/binary-amd64/Packages")
    if [ "$keyring" = same ]; then
        expect "keyring version, $step" "$keyring_version" "$version"
    else
        dpkg --compare-versions "$version" gt "$keyring_version" \
            || expect "keyring version, $step: newer than $keyring_version" newer "$version"
    fi
    keyring_version=$version
    expect "keys, $step" "$(eval echo "$keys" | tr ' ' '\n' | sort | paste -sd ' ')" "$(keys_in "$out")"
    expect "signer, $step" "$(eval echo "$by")" "$(signer "$out" trixie)"
done <<'TABLE'
unchanged|--key first@kerbolin.example|same|$first|$first
extended|--key first@kerbolin.example|newer|$first|$first
new key announced|--key first@kerbolin.example --trust second@kerbolin.example|newer|$first $second|$first
refreshed|--refresh|same|$first $second|$first
new key signs|--key second@kerbolin.example --trust first@kerbolin.example|same|$first $second|$second
old key dropped|--key second@kerbolin.example|newer|$second|$second
TABLE
expect "held, after the key changes" "bookworm/amd64=1.2, bookworm/arm64=1.1, trixie/amd64=1.2, trixie/arm64=1.1, " "$(held "$out")"

# A run that fails after something was written leaves the repository byte
# for byte as it was, and says so: signing refused (a key with a passphrase
# and no way to ask for it), reprepro refusing the second of two files, and
# a version that is there with other contents.
# GNUPGHOME | arguments | last line of the message
locked=$scratch/locked
mkdir -m 0700 "$locked"
echo 'pinentry-program /bin/false' > "$locked/gpg-agent.conf"
GNUPGHOME=$locked gpg --batch --quiet --pinentry-mode loopback --passphrase secret \
    --quick-gen-key 'Kerbolin locked test key <locked@kerbolin.example>' ed25519 sign never 2>/dev/null \
    || { echo "FAIL: no locked test key"; exit 1; }
before=$(state "$out")
while IFS='|' read -r home arguments message; do
    told=$(cd "$scratch" && eval "GNUPGHOME=$home \"\$tool\" $arguments" 2>&1 >/dev/null)
    status=$?
    [ $status -ne 0 ] || expect "status of: $arguments" "not 0" $status
    expect "message of: $arguments" "$(eval echo "\"$message\"")" "$(printf '%s\n' "$told" | tail -n 1)"
    expect "repository after: $arguments" "$before" "$(state "$out")"
done <<'TABLE'
$locked|--key locked@kerbolin.example "$out" "$amd64_2"|apt-repository: stopped by the error above; $out is as it was
$GNUPGHOME|--key second@kerbolin.example "$out" "$arm64_1" again/kerbolin_1.3_amd64.deb|apt-repository: stopped by the error above; $out is as it was
$GNUPGHOME|--key second@kerbolin.example "$out" again/kerbolin_1.1_arm64.deb|apt-repository: kerbolin 1.1 arm64 is in the repository already with other contents (again/kerbolin_1.1_arm64.deb): give it a new version
TABLE
GNUPGHOME=$locked gpgconf --kill all 2>/dev/null

# A repository of the layout before generations (conf, db and public as
# folders in OUTDIR) is taken over, refreshed and added to.
out=$scratch/layout
"$tool" --key first@kerbolin.example "$out" "$amd64_1" > /dev/null 2>&1
rm "$out/public" && mv "$out/current/conf" "$out/current/db" "$out/current/public" "$out/" && rm -r "$out/current" "$out/generations"
"$tool" --refresh "$out" > /dev/null 2>&1
expect "status, the old layout refreshed" 0 $?
expect "the old layout's public, refreshed" "link current/public" "$([ -L "$out/public" ] && echo link) $(readlink "$out/public")"
"$tool" --key first@kerbolin.example "$out" "$amd64_2" > /dev/null 2>&1
expect "held, the old layout added to" "bookworm/amd64=1.2, bookworm/arm64= trixie/amd64=1.2, trixie/arm64= " "$(held "$out")"
expect "signer, the old layout" "$(fingerprint_of first@kerbolin.example)" "$(signer "$out" trixie)"

# What a maintainer is told, and that nothing is published:
# arguments | status | first line of the message, without its indent
while IFS='|' read -r arguments status message; do
    out=$scratch/refused
    rm -rf "$out"
    told=$(cd "$scratch" && eval "\"\$tool\" $arguments" 2>&1 >/dev/null)
    expect "status of: $arguments" "$status" $?
    expect "message of: $arguments" "${message//'$out'/$out}" "$(printf '%s\n' "$told" | head -n 1 | sed 's/^ *//')"
    [ ! -e "$out/public/dists" ] || expect "nothing published by: $arguments" "no dists" "dists"
done <<'TABLE'
--key nobody@kerbolin.example "$out" "$amd64_1"|1|apt-repository: no secret key 'nobody@kerbolin.example' in gpg's keyring
--key first@kerbolin.example "$out" "sid:$amd64_1"|1|apt-repository: sid is not one of the suites (bookworm trixie)
--key first@kerbolin.example "$out" none.deb|1|apt-repository: no package file none.deb
--key first@kerbolin.example "$out" bookworm:kerbolin_1.1_amd64.deb trixie:again/kerbolin_1.1_amd64.deb|1|apt-repository: kerbolin 1.1 amd64 is given in two different files, kerbolin_1.1_amd64.deb and again/kerbolin_1.1_amd64.deb: a package built for each suite needs a version of its own there (e.g. 1.1~deb12u1 and 1.1~deb13u1)
--key first@kerbolin.example --trust nobody@kerbolin.example "$out"|1|apt-repository: no key 'nobody@kerbolin.example' in gpg's keyring
--refresh "$out"|1|apt-repository: no repository in $out to refresh
"$out" "$amd64_1"|2|apt-repository --key KEY [--trust KEY]... [--suites "SUITE..."] OUTDIR [[SUITE:]DEB...]
--key first@kerbolin.example|2|apt-repository --key KEY [--trust KEY]... [--suites "SUITE..."] OUTDIR [[SUITE:]DEB...]
TABLE

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "script/apt-repository: all cases passed"
