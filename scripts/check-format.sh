#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Checks that every tracked C++ file is as clang-format 19 lays it out with the tree's
# .clang-format; prints the difference for each file that is not, and fails if any is not.
#   scripts/check-format.sh [CLANG-FORMAT]
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${1:-clang-format-19}
if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "check-format: $clang_format is not installed (Debian package clang-format-19)" >&2
    exit 1
fi

files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
different=0
for file in "${files[@]}"; do
    # An unknown option in .clang-format stops clang-format with an error: the check fails then.
    if ! "$clang_format" --style=file "$file" >"$formatted"; then
        echo "check-format: $clang_format failed on $file" >&2
        exit 1
    fi
    if ! diff -u --label "$file" --label "$file (formatted)" "$file" "$formatted"; then
        different=$((different + 1))
    fi
done

if ((different > 0)); then
    echo "check-format: $different of ${#files[@]} files differ from clang-format's layout;" \
        "run: git ls-files -z '*.cpp' '*.h' | xargs -0 $clang_format -i" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files as clang-format lays them out"
