#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# AppStream's composer reads a build installed as a packager installs it: it must find the one
# component and take its icon from the tree.
#   appstream_compose_test.sh BUILD-DIR APP-ID APPSTREAMCLI
set -uo pipefail

build=${1:?usage: appstream_compose_test.sh BUILD-DIR APP-ID APPSTREAMCLI}
id=${2:?usage: appstream_compose_test.sh BUILD-DIR APP-ID APPSTREAMCLI}
appstreamcli=${3:?usage: appstream_compose_test.sh BUILD-DIR APP-ID APPSTREAMCLI}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
. "$(dirname "$0")/../checks.sh"

stage_install "$build" "$stage/root" || end_checks

"$appstreamcli" compose --no-net --no-color --origin tavello --result-root="$stage/out" \
    --hints-dir="$stage/hints" "$stage/root" >"$stage/compose.log" 2>&1
status=$?
if [[ $status -ne 0 ]]; then
    cat "$stage/compose.log"
    fail "appstreamcli compose: exit status $status"
fi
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

end_checks
