#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The command line speaks the language that the locale's variables choose, as Qt reads them
# (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): its help and its error lines, with no display.
#   help_language_test.sh TAVELLO
set -uo pipefail

tavello=${1:?usage: help_language_test.sh TAVELLO}
. "$(dirname "$0")/../checks.sh"

english_help="Usage: tavello [-h | --help] [-v | --version] [Qt options]"
french_help="Utilisation : tavello [-h | --help] [-v | --version] [options de Qt]"
english_refusal="tavello: unknown argument '--bogus' (tavello --help lists the options)"
french_refusal="tavello : argument inconnu '--bogus' (tavello --help donne les options)"

# Runs the program with only the given locale variables, and no display.
in_locale() {
    local variables=$1
    shift
    # shellcheck disable=SC2086 # the variables are words of their own
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        $variables timeout 10 "$tavello" "$@"
}

# One row: the locale's variables, and whether the program answers in English.
row() {
    local variables=$1 english=$2
    local help=$french_help refusal=$french_refusal
    if [[ $english == yes ]]; then
        help=$english_help
        refusal=$english_refusal
    fi
    local first
    first=$(in_locale "$variables" --help | head -n 1)
    [[ $first == "$help" ]] || fail "$variables: --help begins '$first'"
    local error
    error=$(in_locale "$variables" --bogus 2>&1 >/dev/null)
    [[ $error == "$refusal" ]] || fail "$variables: --bogus: '$error'"
}

row "LANG=en_US.UTF-8" yes
row "LANG=en_GB.UTF-8" yes
row "LANG=fr_FR.UTF-8" no
row "LANG=fr_CA.UTF-8" no
row "LANG=C" no
row "LANG=C.UTF-8" no
row "LANG=POSIX" no
row "" no
row "LANG=de_DE.UTF-8" no
# French first wins over the English after it; English first over the French after it.
row "LANGUAGE=fr:en LANG=en_US.UTF-8" no
row "LANGUAGE=en_US:fr LANG=fr_FR.UTF-8" yes
# The first language with a catalogue.
row "LANGUAGE=de:en LANG=de_DE.UTF-8" yes
row "LC_ALL=en_US.UTF-8 LANG=fr_FR.UTF-8" yes
row "LC_MESSAGES=en_US.UTF-8 LANG=fr_FR.UTF-8" yes
row "LC_MESSAGES=fr_FR.UTF-8 LANG=en_US.UTF-8" no

# The whole help in English: its options, aligned as in French.
in_locale "LANG=en_US.UTF-8" --help | grep -q -- '^  -v, --version  show the version and exit$' ||
    fail "the English help does not show --version as the French one does"
end_checks
