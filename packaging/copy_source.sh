#!/usr/bin/env bash
# copy_source.sh SOURCE DEST
#
# Copies the source tree SOURCE into DEST (made if need be) as a package
# build sees it: when SOURCE is a git checkout of its own, its tracked files
# that are still there and the new ones git does not ignore (changes
# included); otherwise the whole tree, build folders and .git left out.
# The copies get the time they were copied, as a clone's files would, never
# one a faked clock shifted. Prints SOURCE's commit when the copy is of it
# unchanged, else nothing.
set -euo pipefail

source=$(realpath "$1") dest=$2
mkdir -p "$dest"
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
    git -C "$source" ls-files -z --cached --others --exclude-standard --deduplicate \
        | (cd "$source" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) \
        | tar -C "$source" --null --files-from=- -cf - | tar -C "$dest" -x -m -f -
    if [ -z "$(git -C "$source" status --porcelain)" ]; then
        git -C "$source" rev-parse HEAD
    fi
else
    tar -C "$source" --exclude='./build*' --exclude='./obj-*' --exclude=./.git --exclude=./out -cf - . \
        | tar -C "$dest" -x -m -f -
fi
