#!/usr/bin/env bash
# Installs what building the game needs, builds the Release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game cannot open its window." >&2
    exit 1
fi
. scripts/install-deps.sh
install_missing "${BUILD_PACKAGES[@]}"
cmake --preset release
cmake --build --preset release --target tavello
exec build/release/app/tavello
