#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The program's command line from the outside: --help and --version with no display at all, a
# failed write of their answer, refused arguments with and without a display, Qt's options reaching
# Qt, no display to open, the one line of a table that cannot be had, and a start-up that fails.
#   program_cli_test.sh TAVELLO TAVELLO-NO-TABLE TAVELLO-START-UP-FAILURE VERSION
set -uo pipefail

usage="usage: program_cli_test.sh TAVELLO TAVELLO-NO-TABLE TAVELLO-START-UP-FAILURE VERSION"
tavello=${1:?$usage}
no_table=${2:?$usage}
start_up_failure=${3:?$usage}
version=${4:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"
# Qt's own notice about a missing runtime folder would be a second line on standard error.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# Every run has a few seconds: a program that opens its window by mistake fails at once, not at
# ctest's limit.
CASE_SECONDS=10
limited() { timeout "$CASE_SECONDS" "$@"; }
# Runs the program with no display of any kind: neither X, nor Wayland, nor a platform chosen.
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout "$CASE_SECONDS" "$@"; }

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
informational "tavello $version" -style=Fusion --platform offscreen -version
no_display "$tavello" --help >"$work/out"
grep -q -- '^  -v, --version  ' "$work/out" || fail "--help does not name --version"
[[ $(no_display "$tavello" --version | wc -l) -eq 1 ]] || fail "--version prints more than one line"

# An answer that cannot be written is reported, with status 1: to a full disk, and to a closed
# standard output, where no descriptor of Qt's may have taken its place.
answer_not_written() {
    local label=$1 reason=$2 status=$3
    [[ $status -eq 1 ]] || fail "$label: exit status $status, expected 1"
    [[ $(cat "$work/err") == "tavello : impossible d'écrire la réponse : $reason" ]] ||
        fail "$label: standard error: $(cat "$work/err")"
}
for option in --help --version; do
    if [[ -w /dev/full ]]; then
        no_display "$tavello" "$option" >/dev/full 2>"$work/err"
        answer_not_written "$option >/dev/full" "No space left on device" $?
    fi
    no_display "$tavello" "$option" >&- 2>"$work/err"
    answer_not_written "$option >&-" "Bad file descriptor" $?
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
# One row: what standard error must say, then the arguments; with no display and with one.
refused_row() {
    local said=$1
    shift
    local run
    for run in no_display "limited env QT_QPA_PLATFORM=offscreen"; do
        # shellcheck disable=SC2086  # the runner is a command and its arguments
        $run "$tavello" "$@" >"$work/out" 2>"$work/err"
        local status=$?
        local label="$run: $*"
        [[ $status -eq 2 ]] || fail "$label: exit status $status, expected 2"
        [[ ! -s $work/out ]] || fail "$label: printed on standard output"
        [[ $(cat "$work/err") == "tavello : $said (tavello --help donne les options)" ]] ||
            fail "$label: standard error: $(head -c 300 "$work/err")"
    done
}
for ((i = 0; i < ${#refused[@]}; i += 2)); do
    arg=${refused[i]} shown=${refused[i + 1]}
    refused_row "argument inconnu $shown" "$arg"
    refused_row "argument inconnu $shown" -style fusion "$arg"
done
refused_row "argument inconnu '-'" -
refused_row "argument inconnu '--help'" -- --help
refused_row "argument inconnu '-x'" -style -x -x
refused_row "argument inconnu '--bogus'" --help --bogus
refused_row "argument inconnu '--bogus=1'" -platform=offscreen --bogus=1
refused_row "l'option '--version' ne prend pas de valeur" --version=1
refused_row "l'option '-h' ne prend pas de valeur" -h=
refused_row "l'option '-reverse' ne prend pas de valeur" -reverse=yes --help
refused_row "l'option '-platform' demande une valeur" -platform
refused_row "l'option '--style' demande une valeur" -reverse --style

# Qt's options reach Qt in each of their forms. The test build whose start-up fails says what its
# box showed and which style and direction Qt took; with no display, only -platform lets it start.
# One row: the style, the direction, then the arguments. In QT_SAYS, the start of a line that Qt
# itself writes for the option, which then must be there.
qt_row() {
    local style=$1 direction=$2
    shift 2
    no_display "$start_up_failure" "$@" >"$work/out" 2>"$work/all"
    local status=$?
    # The offscreen platform's notice when a dialog is shown is no line of the program's.
    grep -vxF "This plugin does not support propagateSizeHints()" "$work/all" >"$work/err"
    if [[ -n ${QT_SAYS:-} ]]; then
        grep -q "^$QT_SAYS" "$work/err" || fail "$*: Qt did not say '$QT_SAYS'"
        grep -v -e "^$QT_SAYS" -e '^$' "$work/err" >"$work/err.own"
        mv "$work/err.own" "$work/err"
    fi
    [[ $status -eq 1 ]] || fail "$*: exit status $status, expected 1"
    [[ ! -s $work/out ]] || fail "$*: printed on standard output"
    [[ $(cat "$work/err") == "box: the icon cannot be set
style: $style
direction: $direction" ]] || fail "$*: standard error: $(head -c 300 "$work/err")"
}
qt_row fusion left-to-right -platform offscreen
qt_row fusion left-to-right -platform=offscreen
qt_row fusion left-to-right --platform offscreen
qt_row fusion right-to-left -platform offscreen -reverse
qt_row fusion right-to-left --reverse -platform offscreen
qt_row fusion left-to-right -platform offscreen -style=Fusion
qt_row windows left-to-right -platform offscreen -style=Windows
qt_row windows right-to-left -style Windows -platform offscreen -reverse
qt_row windows left-to-right --style=windows --platform=offscreen
qt_row fusion left-to-right -platform offscreen --
# Each of the others once, among them those of Qt's X11 platform, which the offscreen one ignores.
# A style sheet wraps the style in one of Qt's own, which has no name.
qt_row "" left-to-right -platform offscreen -stylesheet /dev/null
for option in "-platformpluginpath /nonexistent" "-platformtheme none" "-qmljsdebugger=port:0" \
    "-qwindowgeometry 500x400+10+10" "-qwindowicon none.png" "-qwindowtitle Titre" "-session s1" \
    "-display :0" "-name tavello" -nograb -dograb "-visual 0x21" "-geometry 500x400" "-title Titre" \
    "-icon none.png" "-dialogs none" "-fontengine freetype"; do
    # shellcheck disable=SC2086  # an option and its value
    qt_row fusion left-to-right -platform offscreen $option
done
QT_SAYS="No such plugin for" qt_row fusion left-to-right -platform offscreen -plugin nosuch
QT_SAYS="Library qttestability load failed" qt_row fusion left-to-right -platform offscreen -testability
QT_SAYS="Widgets left: 0 " qt_row fusion left-to-right -platform offscreen -widgetcount

# No display to be had: no X server, no Wayland compositor, or a platform Qt does not have. One
# line in French, status 1, and no window; Qt's own lines, which advise a reinstall, are not shown.
no_display_said="tavello : aucun affichage n'a pu être ouvert : ni un serveur X (DISPLAY), ni un compositeur Wayland (WAYLAND_DISPLAY)"
# A platform Qt has no plugin for is named, whether or not a display is there.
no_plugin_said="tavello : Qt n'a pas de module pour la plateforme 'nosuch' (-platform, QT_QPA_PLATFORM)"
no_display_row() {
    local label=$1
    shift
    local said=$no_display_said
    if [[ $1 == --said ]]; then
        said=$2
        shift 2
    fi
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [[ $status -eq 1 ]] || fail "$label: exit status $status, expected 1"
    [[ ! -s $work/out ]] || fail "$label: printed on standard output"
    [[ $(cat "$work/err") == "$said" ]] || fail "$label: standard error: $(head -c 300 "$work/err")"
}
no_display_row "no DISPLAY nor WAYLAND_DISPLAY" no_display "$tavello"
# A display number no server listens on: the highest one X allows.
no_display_row "DISPLAY without a server" no_display env DISPLAY=:65535 "$tavello"
no_display_row "-platform nosuch" --said "$no_plugin_said" no_display "$tavello" -platform nosuch
no_display_row "-platform nosuch, an X server named" --said "$no_plugin_said" no_display env DISPLAY=:0 "$tavello" -platform nosuch
no_display_row "-platform wayland without a compositor" no_display env WAYLAND_DISPLAY=none "$tavello" -platform wayland

# A table that cannot be allocated: one line, status 1, and no window left open.
QT_QPA_PLATFORM=offscreen limited "$no_table" >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "no table: exit status $status, expected 1"
[[ $(cat "$work/err") == "tavello : pas assez de mémoire pour la table de transposition" ]] ||
    fail "no table: standard error: $(cat "$work/err")"

end_checks
