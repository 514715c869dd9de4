#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Each man page read as lintian reads it, where any warning of man or groff is a fault, and
# indexed as mandb indexes it, where lexgrog must find its NAME (or NOM) line.
#   man_pages_test.sh MAN LEXGROG PAGE WHATIS [PAGE WHATIS ...]
set -uo pipefail

man=${1:?usage: man_pages_test.sh MAN LEXGROG PAGE WHATIS ...}
lexgrog=${2:?usage: man_pages_test.sh MAN LEXGROG PAGE WHATIS ...}
shift 2
err=$(mktemp)
trap 'rm -f "$err"' EXIT
. "$(dirname "$0")/../checks.sh"
# Lintian's width and environment.
clean_env() { env -i PATH="$PATH" LC_ALL=C.UTF-8 "$@"; }

while (($# >= 2)); do
    page=$1 whatis=$2
    shift 2
    clean_env MANROFFSEQ= MANWIDTH=120 "$man" --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$err"
    status=$?
    [[ $status -eq 0 ]] || fail "$page: man: exit status $status"
    [[ ! -s $err ]] || fail "$page: man: $(cat "$err")"
    found=$(clean_env "$lexgrog" "$page" 2>&1)
    [[ $found == "$page: \"$whatis\"" ]] || fail "$page: lexgrog: $found"
done

end_checks
