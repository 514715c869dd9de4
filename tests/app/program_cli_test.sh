#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The program's command line from the outside: --help and --version with no display at all, a
# failed write of their answer, refused arguments, and the one line of a table that cannot be had.
#   program_cli_test.sh PATH-TO-TAVELLO PATH-TO-TAVELLO-NO-TABLE VERSION
set -uo pipefail

tavello=${1:?usage: program_cli_test.sh TAVELLO TAVELLO-NO-TABLE VERSION}
no_table=${2:?usage: program_cli_test.sh TAVELLO TAVELLO-NO-TABLE VERSION}
version=${3:?usage: program_cli_test.sh TAVELLO TAVELLO-NO-TABLE VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"
# Qt's own notice about a missing runtime folder would be a second line on standard error.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# Runs the program with no display of any kind: neither X, nor Wayland, nor a platform chosen.
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

help_first_line="Utilisation : tavello [-h | --help] [-v | --version] [options de Qt]"
# One row: the expected first line of standard output, then the arguments.
informational() {
    local first=$1
    shift
    no_display "$tavello" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [[ $status -eq 0 ]] || fail "$*: exit status $status, expected 0"
    [[ $(head -n 1 "$work/out") == "$first" ]] || fail "$*: first line '$(head -n 1 "$work/out")'"
    [[ ! -s $work/err ]] || fail "$*: standard error: $(cat "$work/err")"
}
informational "$help_first_line" --help
informational "$help_first_line" -h
informational "$help_first_line" -help
informational "$help_first_line" -platform offscreen --help
informational "tavello $version" --version
informational "tavello $version" -v
informational "tavello $version" -reverse --version
no_display "$tavello" --help >"$work/out"
grep -q -- '^  -v, --version  ' "$work/out" || fail "--help does not name --version"
[[ $(no_display "$tavello" --version | wc -l) -eq 1 ]] || fail "--version prints more than one line"

# An answer that cannot be written is reported, with status 1.
for option in --help --version; do
    if [[ -w /dev/full ]]; then
        no_display "$tavello" "$option" >/dev/full 2>"$work/err"
        status=$?
        [[ $status -eq 1 ]] || fail "$option >/dev/full: exit status $status, expected 1"
        [[ $(wc -l <"$work/err") -eq 1 ]] && grep -q "impossible d'écrire" "$work/err" ||
            fail "$option >/dev/full: standard error: $(cat "$work/err")"
    fi
done

# Refused arguments, once Qt has taken its own: status 2 and one line on standard error naming
# the argument quoted, cut after 40 bytes, with control and non-ASCII bytes written as \xNN.
long=$(printf 'x%.0s' {1..100000})
refused=(
    "--frob" "'--frob'"
    "frob" "'frob'"
    "-x" "'-x'"
    "two words" "'two words'"
    $'line\nbreak' "'line\\x0Abreak'"
    $'\e[31mred' "'\\x1B[31mred'"
    $'del\x7f' "'del\\x7F'"
    "pièce" "'pi\\xC3\\xA8ce'"
    "$long" "'$(printf 'x%.0s' {1..40})…'"
)
for ((i = 0; i < ${#refused[@]}; i += 2)); do
    arg=${refused[i]} shown=${refused[i + 1]}
    for prefix in "" "-style fusion"; do
        # shellcheck disable=SC2086  # the prefix is Qt's option and its value
        QT_QPA_PLATFORM=offscreen "$tavello" $prefix "$arg" >"$work/out" 2>"$work/err"
        status=$?
        label="${prefix:+$prefix }$shown"
        [[ $status -eq 2 ]] || fail "$label: exit status $status, expected 2"
        [[ ! -s $work/out ]] || fail "$label: printed on standard output"
        [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$label: $(wc -l <"$work/err") lines on standard error"
        [[ $(cat "$work/err") == "tavello : argument inconnu $shown (tavello --help donne les options)" ]] ||
            fail "$label: standard error: $(head -c 300 "$work/err")"
    done
done

# A table that cannot be allocated: one line, status 1, and no window left open.
QT_QPA_PLATFORM=offscreen timeout 60 "$no_table" >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "no table: exit status $status, expected 1"
[[ $(cat "$work/err") == "tavello : pas assez de mémoire pour la table de transposition" ]] ||
    fail "no table: standard error: $(cat "$work/err")"

end_checks
