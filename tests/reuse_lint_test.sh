#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# reuse lint on the tracked files alone, copied as they are now into a temporary folder: in the
# source folder it would also read build folders and a packager's files. Skipped when the source
# is not a git work tree, as in an unpacked release.
#   reuse_lint_test.sh SOURCE-DIR GIT REUSE
set -uo pipefail

source_dir=${1:?usage: reuse_lint_test.sh SOURCE-DIR GIT REUSE}
git=${2:?usage: reuse_lint_test.sh SOURCE-DIR GIT REUSE}
reuse=${3:?usage: reuse_lint_test.sh SOURCE-DIR GIT REUSE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

top=$("$git" -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)
if [[ -z $top || $(cd "$top" && pwd -P) != $(cd "$source_dir" && pwd -P) ]]; then
    echo "reuse_lint skipped: $source_dir is not a git work tree"
    exit 0
fi
# A tracked file deleted in the work tree is left out rather than failing the copy.
"$git" -C "$source_dir" ls-files -z |
    (cd "$source_dir" && tar --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null) |
    tar -xf - -C "$work" || {
    echo "FAIL: the tracked files could not be copied"
    exit 1
}
cd "$work" && "$reuse" lint
