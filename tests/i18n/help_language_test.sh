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
english_no_plugin="tavello: Qt has no plugin for the platform 'nosuch' (-platform, QT_QPA_PLATFORM)"
french_no_plugin="tavello : Qt n'a pas de module pour la plateforme 'nosuch' (-platform, QT_QPA_PLATFORM)"
english_no_display="tavello: no display could be opened: neither an X server (DISPLAY) nor a Wayland compositor (WAYLAND_DISPLAY)"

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
    local help=$french_help refusal=$french_refusal no_plugin=$french_no_plugin
    if [[ $english == yes ]]; then
        help=$english_help
        refusal=$english_refusal
        no_plugin=$english_no_plugin
    fi
    local first
    first=$(in_locale "$variables" --help | head -n 1)
    [[ $first == "$help" ]] || fail "$variables: --help begins '$first'"
    local error
    error=$(in_locale "$variables" --bogus 2>&1 >/dev/null)
    [[ $error == "$refusal" ]] || fail "$variables: --bogus: '$error'"
    error=$(in_locale "$variables" -platform nosuch 2>&1 >/dev/null)
    [[ $error == "$no_plugin" ]] || fail "$variables: -platform nosuch: '$error'"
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

# No display at all, in English; program_cli_test has the French line.
error=$(in_locale "LANG=en_US.UTF-8" 2>&1 >/dev/null)
[[ $error == "$english_no_display" ]] || fail "no display, in English: '$error'"

# The whole help in English: its options, aligned as in French.
in_locale "LANG=en_US.UTF-8" --help | grep -q -- '^  -v, --version  show the version and exit$' ||
    fail "the English help does not show --version as the French one does"
end_checks
