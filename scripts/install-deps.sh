# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by run.sh and test.sh; runs apt-get non-interactively, through sudo when not root.
install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building the game needs.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev fonts-liberation fonts-dejavu-core)
# What the tests add: GoogleTest, an X server, input and screenshots for the end-to-end test, Xlib for its close helper.
TEST_PACKAGES=(libgtest-dev xvfb xdotool imagemagick x11-apps libx11-dev xauth)
