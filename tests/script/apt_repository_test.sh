#!/usr/bin/env bash
# apt_repository_test.sh: script/apt-repository on small package files of
# its own, with two keys made for the test in a GNUPGHOME of its own: which
# suites and architectures each package lands in, the newer version
# replacing the older, the signature by the key asked for, and the errors a
# maintainer gets for a key or suite that is not there. The repository in
# use by apt is tested in packaging/apt_repository_test.sh.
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
# held OUTDIR: what each index of the repository holds, "suite/arch=version ...".
held() {
    local index suite arch
    for index in "$1"/public/dists/*/main/binary-*/Packages; do
        suite=${index#"$1"/public/dists/} suite=${suite%%/*}
        arch=${index%/Packages} arch=${arch##*binary-}
        printf '%s/%s=%s ' "$suite" "$arch" "$(awk '$1 == "Version:" { print $2 }' "$index" | tr '\n' ',')"
    done
}
# signer OUTDIR SUITE: the fingerprint whose signature on InRelease gpgv
# accepts with the repository's published key.
signer() {
    gpgv --status-fd 1 --keyring "$1/public/kerbolin-archive-keyring.gpg" "$1/public/dists/$2/InRelease" 2>/dev/null \
        | awk '$2 == "VALIDSIG" { print $3 }'
}

amd64_1=$(package 1.1 amd64) arm64_1=$(package 1.1 arm64) amd64_2=$(package 1.2 amd64)

# Every package into both suites, each under its own architecture; the
# printed folder is the one to publish.
out=$scratch/both
printed=$("$tool" --key first@kerbolin.example "$out" "$amd64_1" "$arm64_1")
expect "status, packages into both suites" 0 $?
expect "the folder printed" "$out/public" "$printed"
expect "held, packages into both suites" \
    "bookworm/amd64=1.1, bookworm/arm64=1.1, trixie/amd64=1.1, trixie/arm64=1.1, " "$(held "$out")"
# A newer version replaces the older one, whose file leaves the pool.
"$tool" --key first@kerbolin.example "$out" "$amd64_2" > /dev/null
expect "held, after a newer version" \
    "bookworm/amd64=1.2, bookworm/arm64=1.1, trixie/amd64=1.2, trixie/arm64=1.1, " "$(held "$out")"
expect "pool, after a newer version" "kerbolin_1.1_arm64.deb kerbolin_1.2_amd64.deb" \
    "$(cd "$out/public/pool/main/k/kerbolin" && echo *)"
for suite in bookworm trixie; do
    expect "signer of $suite" "$(fingerprint_of first@kerbolin.example)" "$(signer "$out" "$suite")"
done

# SUITE:FILE for one suite; the key by fingerprint, the second of two.
out=$scratch/one
"$tool" --key "$(fingerprint_of second@kerbolin.example)" "$out" "trixie:$amd64_1" > /dev/null
expect "status, a package into trixie alone" 0 $?
expect "held, a package into trixie alone" "bookworm/amd64= bookworm/arm64= trixie/amd64=1.1, trixie/arm64= " "$(held "$out")"
expect "signer with the second key" "$(fingerprint_of second@kerbolin.example)" "$(signer "$out" trixie)"
# Another key on the next run: signed anew, the new key published.
"$tool" --key first@kerbolin.example "$out" > /dev/null
expect "status, signed anew" 0 $?
expect "held, signed anew" "bookworm/amd64= bookworm/arm64= trixie/amd64=1.1, trixie/arm64= " "$(held "$out")"
expect "signer after changing the key" "$(fingerprint_of first@kerbolin.example)" "$(signer "$out" trixie)"

# What a maintainer is told, and that nothing is published:
# arguments | status | first line of the message, without its indent
while IFS='|' read -r arguments status message; do
    out=$scratch/refused
    rm -rf "$out"
    told=$(cd "$scratch" && eval "\"\$tool\" $arguments" 2>&1 >/dev/null)
    expect "status of: $arguments" "$status" $?
    expect "message of: $arguments" "$message" "$(printf '%s\n' "$told" | head -n 1 | sed 's/^ *//')"
    [ ! -e "$out/public/dists" ] || expect "nothing published by: $arguments" "no dists" "dists"
done <<'TABLE'
--key nobody@kerbolin.example "$out" "$amd64_1"|1|apt-repository: no secret key 'nobody@kerbolin.example' in gpg's keyring
--key first@kerbolin.example "$out" "sid:$amd64_1"|1|apt-repository: sid is not one of the suites (bookworm trixie)
--key first@kerbolin.example "$out" none.deb|1|apt-repository: no package file none.deb
"$out" "$amd64_1"|2|apt-repository --key KEY [--suites "SUITE..."] OUTDIR [[SUITE:]DEB...]
--key first@kerbolin.example|2|apt-repository --key KEY [--suites "SUITE..."] OUTDIR [[SUITE:]DEB...]
TABLE

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "script/apt-repository: all cases passed"
