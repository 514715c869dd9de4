#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Installs what building the game needs, builds the Release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install-deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
cmake --preset game
cmake --build --preset game
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: the game is built (build/game/app/tavello) but there is no display to open its window on." >&2
    exit 1
fi
exec build/game/app/tavello
