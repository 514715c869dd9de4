#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Installs a build as a packager does (prefix /usr, staged with DESTDIR) and compares the files it
# finds with what a desktop needs, at the folders the build was configured with. Two rows: this
# build, and a configure of the same source with the program in games/, as Debian places games.
#   install_tree_test.sh SOURCE-DIR BUILD-DIR APP-ID C++-COMPILER BINDIR DATADIR MANDIR
set -uo pipefail

usage="usage: install_tree_test.sh SOURCE-DIR BUILD-DIR APP-ID C++-COMPILER BINDIR DATADIR MANDIR GENERATOR MAKE-PROGRAM"
source_dir=${1:?$usage}
build=${2:?$usage}
id=${3:?$usage}
compiler=${4:?$usage}
bindir=${5:?$usage}
datadir=${6:?$usage}
mandir=${7:?$usage}
# Those of the build the test runs in, which are there, whichever they are.
generator=${8:?$usage}
make_program=${9:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# A folder of the install as it lies under the staged root: relative ones are under the prefix.
staged() { if [[ $1 == /* ]]; then echo "${1#/}"; else echo "usr/$1"; fi; }

# PNG's width and height are the two big-endian words after its 16-byte signature and chunk header.
png_size() { od -An -j16 -N8 -tu1 "$1" | awk '{ printf "%d x %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }

# One row: a label, the build, and its three install folders.
tree_row() {
    local label=$1 tree=$2 bin data man
    bin=$(staged "$3") data=$(staged "$4") man=$(staged "$5")
    local root=$work/$label
    stage_install "$tree" "$root" || return
    local expected=(
        "$bin/tavello"
        "$data/applications/$id.desktop"
        "$man/man6/tavello.6"
        "$man/fr/man6/tavello.6"
        "$data/metainfo/$id.metainfo.xml"
        "$data/icons/hicolor/scalable/apps/$id.svg"
        "$data/locale/en/LC_MESSAGES/tavello.qm"
    )
    local size
    for size in 16 22 24 32 48 64 128 256 512; do
        expected+=("$data/icons/hicolor/${size}x${size}/apps/$id.png")
    done
    local found wanted
    found=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
    [[ $found == "$wanted" ]] || fail "$label: the installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$found"))"

    [[ -x $root/$bin/tavello ]] || fail "$label: $bin/tavello is not executable"
    for size in 16 22 24 32 48 64 128 256 512; do
        local png=$root/$data/icons/hicolor/${size}x${size}/apps/$id.png
        [[ $(head -c 8 "$png" 2>/dev/null | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "$label: $png is not a PNG"
        [[ $(png_size "$png" 2>/dev/null) == "$size x $size" ]] || fail "$label: $png is $(png_size "$png" 2>&1), not $size x $size"
    done
}

tree_row this "$build" "$bindir" "$datadir" "$mandir"

# The same source configured for games/: only the install rules differ, so this build's program
# stands in for one built again, and so does its English catalogue.
games=$work/games-build
if cmake -S "$source_dir" -B "$games" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program" \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DBUILD_TESTING=OFF >"$games.log" 2>&1; then
    mkdir -p "$games/app" && cp "$build/app/tavello" "$games/app/tavello"
    mkdir -p "$games/i18n" && cp "$build/i18n/tavello_en.qm" "$games/i18n/tavello_en.qm"
    tree_row games "$games" games share share/man
    # Configured with the prefix it is staged at, each page names the program where it lies.
    for page in usr/share/man/man6/tavello.6 usr/share/man/fr/man6/tavello.6; do
        grep -qxF ".I /usr/games/tavello" "$work/games/$page" 2>/dev/null || fail "games: $page does not name /usr/games/tavello"
    done
else
    cat "$games.log"
    fail "games: the configure failed"
fi

end_checks
