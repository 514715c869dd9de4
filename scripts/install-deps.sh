# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by run.sh, test.sh and scripts/render-icons.sh. Runs apt-get non-interactively: as root
# directly; otherwise through sudo when someone is at the terminal to answer it; otherwise it
# prints the command to run as root and stops.

# How long to wait for another apt or dpkg (an unattended upgrade, say) to let go of its lock.
APT_LOCK_SECONDS=300
APT_RETRY_SECONDS=5

# apt-get update takes no lock timeout of its own: retry while the lists lock is held.
apt_update_waiting() {
    local deadline=$((SECONDS + APT_LOCK_SECONDS))
    local log
    log=$(mktemp)
    while true; do
        if "$@" env DEBIAN_FRONTEND=noninteractive apt-get update -q 2>"$log"; then
            cat "$log" >&2
            rm -f "$log"
            return 0
        fi
        if ! grep -q 'Could not get lock\|Unable to lock' "$log" || ((SECONDS >= deadline)); then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        echo "apt-get update: the package lists are locked by another program; trying again in ${APT_RETRY_SECONDS} s" >&2
        sleep "$APT_RETRY_SECONDS"
    done
}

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
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
            as_root=(sudo)
        else
            local reason="there is no sudo"
            command -v sudo >/dev/null 2>&1 && reason="no one is at a terminal to answer sudo"
            {
                echo "These Debian packages are missing: ${missing[*]}"
                echo "They need root to install, and $reason. As root, run:"
                echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
                echo "then run this script again."
            } >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    apt_update_waiting "${as_root[@]}" || {
        echo "apt-get update failed; the packages above are not installed." >&2
        exit 1
    }
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout="$APT_LOCK_SECONDS" "${missing[@]}" || {
        echo "apt-get install failed: ${missing[*]}" >&2
        exit 1
    }
}

# What building the game needs (libxcb1-dev: the X protocol's headers, no library; make: GCC 14
# runs the link-time optimisation's jobs in parallel through it, else serially with a warning; Qt
# Linguist's lrelease and lupdate with their CMake functions, for the English catalogue).
BUILD_PACKAGES=(g++ make cmake ninja-build qt6-base-dev libxcb1-dev qt6-l10n-tools qt6-tools-dev fonts-liberation
    fonts-dejavu-core)
# What running it adds: Qt's Wayland platform, for a desktop with no X server.
RUN_PACKAGES=(qt6-wayland)
# What the tests add: GoogleTest; Qt's private headers, through which the accessibility test turns
# accessibility on; an X server, input, screenshots and Xlib for the end-to-end tests, with a
# session bus, the accessibility bus and Python's client of it; a Wayland compositor that runs
# without a screen; the French locale's sources, compiled by the tests that need them; the checkers
# of the desktop entry, the metainfo, the man pages and the licence headers (reuse, on the files git
# tracks) and the SVG loader with which AppStream's compose renders the icon; the layout check, in
# the one clang-format version that Debian 12 and 13 both carry; the screen reader, its speech and
# a window manager for the test that listens to it; qt6ct's colour schemes and DejaVu's thin face,
# under which the theme test paints the window.
TEST_PACKAGES=(libgtest-dev qt6-base-private-dev xvfb xdotool imagemagick libx11-dev dbus-daemon at-spi2-core
    python3-pyatspi weston locales desktop-file-utils appstream appstream-compose librsvg2-common man-db reuse
    git clang-format-19 orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng openbox qt6ct fonts-dejavu-extra)
