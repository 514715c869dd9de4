#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The game on Wayland, closed from its own keyboard: weston runs in a window of an Xvfb server only
# to have a keyboard and a pointer, which xdotool drives; the game itself has no X display. Ctrl+Q
# must end the program with status 0 every time: Qt's Wayland client can deadlock as it tears down,
# and about one close in four used to leave the process running without its window.
#   wayland_close_test.sh TAVELLO WESTON XVFB XDOTOOL IMPORT CONVERT
set -uo pipefail

usage="usage: wayland_close_test.sh TAVELLO WESTON XVFB XDOTOOL IMPORT CONVERT"
tavello=${1:?$usage}
weston=${2:?$usage}
xvfb=${3:?$usage}
xdotool=${4:?$usage}
import=${5:?$usage}
convert=${6:?$usage}
. "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
chmod 700 "$work" # a Wayland runtime folder must be the user's alone
xvfb_pid=
weston_pid=
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill -9 "$game_pid" 2>/dev/null
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
socket=tavello-close-test
CLOSES=12 # at one hang in four, twelve closes all pass by chance once in thirty
SHOWN_S=60 # for the window to come, on a machine busy with other tests
BOARD_COLOUR='#8474F3'
BOARD_PIXELS=50000 # of about 95,000 between the grid lines
ENDING_S=8 # well above the program's own limit on its teardown
RIGHT_OF_BOARD=60 # from the board's right edge to a spot of the status panel where a click does nothing
BELOW_BOARD_TOP=40
OUTSIDE_WESTON="1000 700" # on the X screen, right of and below weston's 800 x 600 window

# Xvfb picks a free display and writes its number on descriptor 3.
"$xvfb" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 50; ++i)); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { fail "Xvfb did not start: $(head -c 400 "$work/xvfb.log")"; end_checks; }
export DISPLAY=:$(<"$work/display")

# No panel: its launcher, at weston's idea of the pointer, once took a click meant for the game and
# opened a terminal over it, which then had the keyboard.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' >"$work/weston.ini"
"$weston" --config="$work/weston.ini" --backend=x11-backend.so --socket="$socket" --width=800 --height=600 >"$work/weston.log" 2>&1 &
weston_pid=$!
for ((i = 0; i < 100; ++i)); do
    [[ -S $work/$socket ]] && break
    sleep 0.1
done
[[ -S $work/$socket ]] || { fail "weston did not open its socket: $(tail -c 600 "$work/weston.log")"; end_checks; }
weston_window=
for ((i = 0; i < 100; ++i)); do
    # By the name that xdotool reads back: its search by name does not find weston's window.
    for window in $("$xdotool" search --name '' 2>/dev/null); do
        [[ $("$xdotool" getwindowname "$window" 2>/dev/null) == 'Weston Compositor'* ]] && weston_window=$window
    done
    [[ -n $weston_window ]] && break
    sleep 0.1
done
[[ -n $weston_window ]] || { fail "weston's window is not on the X screen"; end_checks; }

# The X screen, which shows weston's, with the board's colour white and all else black, read with
# ImageMagick's FORMAT.
board_mask() {
    "$import" -window root png:- 2>/dev/null | "$convert" png:- -alpha off -fill black +opaque "$BOARD_COLOUR" \
        -fill white -opaque "$BOARD_COLOUR" -format "$1" info: 2>/dev/null
}
# How many pixels have the board's colour.
board_pixels() { board_mask '%[fx:round(mean*w*h)]' || echo 0; }

hung=0
for ((close = 1; close <= CLOSES; ++close)); do
    # With Qt's EGL integration, as a desktop runs the game (the CMake test turns the sanitizer
    # build's leak check off: Mesa's software driver leaves a block that no suppression can name).
    env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$tavello" >"$work/out" 2>"$work/err" &
    game_pid=$!
    # The board's colour over most of the board: the window is on the screen.
    board=0
    for ((i = 0; i < SHOWN_S * 4; ++i)); do
        board=$(board_pixels)
        ((${board:-0} >= BOARD_PIXELS)) && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.25
    done
    if ((${board:-0} < BOARD_PIXELS)); then
        fail "close $close: the board is not on the screen ($board pixels of its colour): $(head -c 600 "$work/err")"
        break
    fi
    # weston places each window where it likes: a click right of the board, found by its colour's
    # box (WIDTHxHEIGHT+LEFT+TOP), gives the game weston's keyboard.
    box=$(board_mask '%@')
    if [[ ! $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+([0-9]+)$ ]]; then
        fail "close $close: no box of the board's colour on the screen ($box)"
        break
    fi
    spot_x=$((BASH_REMATCH[2] + BASH_REMATCH[1] + RIGHT_OF_BOARD))
    spot_y=$((BASH_REMATCH[3] + BELOW_BOARD_TOP))
    "$xdotool" windowfocus "$weston_window"
    # Out of weston's window and in again: weston's X back end learns where the pointer is as it
    # enters, and before that once drew it at 0,0 and clicked there.
    "$xdotool" mousemove $OUTSIDE_WESTON
    "$xdotool" mousemove "$spot_x" "$spot_y" click 1
    sleep 1
    "$xdotool" key ctrl+q
    for ((i = 0; i < ENDING_S * 10; ++i)); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        # A window still there missed the key; one gone has left its process behind.
        if (($(board_pixels) >= BOARD_PIXELS)); then
            fail "close $close: the window is still there $ENDING_S s after Ctrl+Q: the key did not reach it"
        else
            hung=$((hung + 1))
            fail "close $close: the window is gone, the program still running $ENDING_S s after Ctrl+Q"
        fi
        kill -9 "$game_pid"
        wait "$game_pid" 2>/dev/null
        game_pid=
        continue
    fi
    wait "$game_pid"
    status=$?
    game_pid=
    [[ $status -eq 0 ]] || fail "close $close: status $status after Ctrl+Q: $(head -c 600 "$work/err")"
done
echo "wayland_close: $CLOSES closes with Ctrl+Q, $hung left running"
end_checks
