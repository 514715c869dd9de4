#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Sets everything up on a fresh Debian machine and runs every test, in a Release build and
# under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install-deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

for preset in release asan; do
    echo "== $preset build"
    # Here every test must run: a missing tool fails the configure instead of skipping its tests.
    cmake --preset "$preset" -DTAVELLO_REQUIRE_TEST_TOOLS=ON
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== layout"
bash scripts/check-format.sh
echo "All tests passed."
