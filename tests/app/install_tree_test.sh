#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Installs a build as a packager does (prefix /usr, staged with DESTDIR) and compares the files it
# finds with what a desktop needs; then lets AppStream's composer read the staged tree.
#   install_tree_test.sh BUILD-DIR APP-ID
set -uo pipefail

build=${1:?usage: install_tree_test.sh BUILD-DIR APP-ID}
id=${2:?usage: install_tree_test.sh BUILD-DIR APP-ID}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
. "$(dirname "$0")/../checks.sh"

if ! DESTDIR=$stage/root cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1; then
    cat "$stage/install.log"
    fail "cmake --install failed"
fi

expected=(
    "usr/bin/tavello"
    "usr/share/applications/$id.desktop"
    "usr/share/man/man6/tavello.6"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 22 24 32 48 64 128 256 512; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
found=$(cd "$stage/root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
echo "installed:"
echo "$found"
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
[[ $found == "$wanted" ]] || fail "the installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$found"))"

[[ -x $stage/root/usr/bin/tavello ]] || fail "usr/bin/tavello is not executable"
# A PNG's width and height are the two big-endian words after its 16-byte signature and chunk header.
png_size() { od -An -j16 -N8 -tu1 "$1" | awk '{ printf "%d x %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
for size in 16 22 24 32 48 64 128 256 512; do
    png=$stage/root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ $(head -c 8 "$png" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "$png is not a PNG"
    [[ $(png_size "$png" 2>/dev/null) == "$size x $size" ]] || fail "$png is $(png_size "$png" 2>&1), not $size x $size"
done
man -l "$stage/root/usr/share/man/man6/tavello.6" >/dev/null 2>"$stage/man.err" || fail "man cannot read tavello.6"
[[ ! -s $stage/man.err ]] || fail "man: $(cat "$stage/man.err")"

# AppStream's composer finds the one component and takes its icon from the tree.
if appstreamcli compose --help >/dev/null 2>&1; then
    appstreamcli compose --no-net --no-color --origin tavello --result-root="$stage/out" \
        --hints-dir="$stage/hints" "$stage/root" >"$stage/compose.log" 2>&1
    status=$?
    echo "appstreamcli compose:"
    cat "$stage/compose.log"
    [[ $status -eq 0 ]] || fail "appstreamcli compose: exit status $status"
    catalogue=$stage/out/usr/share/swcatalog/xml/tavello.xml.gz
    if [[ -f $catalogue ]]; then
        zcat "$catalogue" >"$stage/catalogue.xml"
        [[ $(grep -c '<component ' "$stage/catalogue.xml") -eq 1 ]] || fail "the catalogue does not hold one component"
        grep -q "<id>$id</id>" "$stage/catalogue.xml" || fail "the catalogue does not hold $id"
        for size in 64 128; do
            grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$id.png</icon>" "$stage/catalogue.xml" ||
                fail "the catalogue has no cached icon of $size pixels"
        done
    else
        fail "compose wrote no catalogue"
    fi
else
    fail "appstreamcli compose is missing (Debian package appstream-compose)"
fi

end_checks
