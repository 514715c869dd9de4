#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Runs the test command in a fresh, minimal root of another Debian release, made with debootstrap
# from the archive that this machine's apt sources name:
#   scripts/test-in-debian-root.sh [RELEASE]      # trixie unless told; sid, forky ... work too
# Needs root. The tree tested is the committed one with the tracked files' changes on top (a new
# file counts once it is added to git). Every process of the run (Xvfb, dbus, Orca, weston) lives
# inside the root, in a mount and process namespace of its own: when the run ends, or is stopped,
# the kernel ends them and takes down the root's mounts, and the root itself is then removed.
#   TAVELLO_ROOT_KEEP=1 keeps the root after the run, for a look inside; its folder is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-trixie}
if [ "$(id -u)" -ne 0 ]; then
    echo "test-in-debian-root: needs root (debootstrap, chroot and mounts)" >&2
    exit 1
fi
. scripts/install-deps.sh
install_missing debootstrap git

# The host's Debian archive: the first URI whose suites hold this release's own codename.
host_codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
archive_uri() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        # Deb822 stanzas: URIs and Suites fields, stanzas split by blank lines.
        awk -v codename="$host_codename" '
            BEGIN { RS = ""; FS = "\n" }
            {
                uri = ""; suites = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^URIs:/) { uri = $i; sub(/^URIs:[ \t]*/, "", uri); sub(/[ \t].*/, "", uri) }
                    if ($i ~ /^Suites:/) { suites = " " $i " " }
                }
                if (uri != "" && index(suites, " " codename " ")) { print uri; exit }
            }' "$file"
    done
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$list" ] || continue
        # One-line entries: deb [options] URI suite components...
        sed -E 's/\[[^]]*\]//' "$list" | awk -v codename="$host_codename" '$1 == "deb" && $3 == codename { print $2 }'
    done
}
archive=$(archive_uri | head -n 1)
if [ -z "$archive" ]; then
    echo "test-in-debian-root: no apt source of this machine names the suite $host_codename" >&2
    exit 1
fi

work=$(mktemp -d /var/tmp/tavello-root.XXXXXX)
root=$work/root
cleanup() {
    local status=$?
    # The namespace's mounts die with its last process; remove nothing while one still stands.
    if findmnt -rno TARGET | grep -q "^$root"; then
        echo "test-in-debian-root: mounts remain under $root; left in place" >&2
    elif [ "${TAVELLO_ROOT_KEEP:-0}" = 1 ]; then
        echo "test-in-debian-root: the root is kept in $root" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "== a fresh $release root in $root"
debootstrap --variant=minbase "$release" "$root" "$archive" >"$work/debootstrap.log" 2>&1 || {
    tail -n 20 "$work/debootstrap.log" >&2
    echo "test-in-debian-root: debootstrap failed (log above)" >&2
    exit 1
}
cp /etc/resolv.conf "$root/etc/resolv.conf"
# An archive such as sid's may carry a Valid-Until that has passed: ignored in this root alone,
# which is thrown away after the run.
if [ "$release" = sid ] || [ "$release" = unstable ]; then
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99tavello-no-expiry"
fi

# The tree as it stands: a commit of the tracked files' changes, or HEAD when there are none.
tree_commit=$(git stash create)
tree_commit=${tree_commit:-$(git rev-parse HEAD)}
git clone --quiet --no-hardlinks "$PWD" "$root/root/tavello"
git -C "$root/root/tavello" checkout --quiet --detach "$tree_commit"

echo "== the test command in the $release root"
# The child is the namespace's first process: when it ends, every process left in there ends too.
unshare --mount --pid --fork --kill-child -- bash -euo pipefail -c '
    root=$1
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 CI="${CI:-}" bash -c "cd /root/tavello && bash test.sh </dev/null"
' tavello-root "$root"
