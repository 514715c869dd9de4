#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Renders the application icon's PNGs from its SVG. Run by hand after a change to the SVG, and
# commit the PNGs: the build itself makes no picture.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install-deps.sh
install_missing librsvg2-bin

id=org.tavello.Tavello
svg=app/icons/$id.svg
for size in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "app/icons/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png --output "app/icons/${size}x${size}/$id.png" "$svg"
    # A PNG holds no comment that tools read: its licence lies beside it. The markers keep reuse
    # from reading the text written here as this script's own licence.
    # REUSE-IgnoreStart
    printf '%s\n' "SPDX-License-Identifier: GPL-3.0-or-later" "Copyright (C) 2026 l'équipe Tavello" \
        >"app/icons/${size}x${size}/$id.png.license"
    # REUSE-IgnoreEnd
done
echo "render-icons.sh: PNGs written under app/icons/"
