#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The game on Wayland alone, with no X display: in weston's headless compositor (its pixman
# renderer, so that weston's screenshooter can take the screen), the window comes on the screen
# with its board painted, and SIGTERM, the one way to ask a Wayland window to close from outside
# the compositor, ends the program with status 0. The last screen is kept as wayland.png.
#   wayland_test.sh TAVELLO WESTON WESTON-SCREENSHOOTER CONVERT OUTPUT-DIRECTORY
set -uo pipefail

usage="usage: wayland_test.sh TAVELLO WESTON WESTON-SCREENSHOOTER CONVERT OUTPUT-DIRECTORY"
tavello=${1:?$usage}
weston=${2:?$usage}
screenshooter=${3:?$usage}
convert=${4:?$usage}
output=${5:?$usage}
. "$(dirname "$0")/../checks.sh"

# A runtime folder of the test's own, as a session gives one: mode 700, or Wayland refuses it.
work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
    [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
socket=tavello-test
BOARD_COLOUR='#8474F3'
BOARD_PIXELS=50000 # of about 95,000 between the grid lines
STARTS=100         # screenshots tried while the window comes, 0.2 s apart
ENDING_S=5

"$weston" --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 --debug \
    --width=1024 --height=768 >"$work/weston.log" 2>&1 &
weston_pid=$!
for ((i = 0; i < 50; ++i)); do
    [[ -S $work/$socket ]] && break
    sleep 0.1
done
if [[ ! -S $work/$socket ]]; then
    cat "$work/weston.log"
    fail "weston did not open its socket"
    end_checks
fi

# The window is drawn by Qt's raster engine into shared memory. Qt's EGL integration, which it loads
# all the same, would load Mesa's software driver and unload it at the end, and the sanitizer build
# then reports a block of Mesa's one-time set-up from a library that is gone, which no suppression
# can name: the test does without it.
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none \
    "$tavello" >"$work/out" 2>"$work/err" &
game_pid=$!

# The board's colour over most of the board: the window is mapped and painted.
shot_dir=$work/shots
mkdir "$shot_dir"
board=0
for ((i = 0; i < STARTS; ++i)); do
    rm -f "$shot_dir"/*.png
    (cd "$shot_dir" && WAYLAND_DISPLAY=$socket timeout 10 "$screenshooter" >/dev/null 2>&1)
    shot=$(ls "$shot_dir"/*.png 2>/dev/null | head -n 1)
    if [[ -n $shot ]]; then
        board=$("$convert" "$shot" -alpha off -fill black +opaque "$BOARD_COLOUR" -fill white -opaque "$BOARD_COLOUR" \
            -format '%[fx:round(mean*w*h)]' info:)
        ((board >= BOARD_PIXELS)) && break
    fi
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.2
done
[[ -n ${shot:-} ]] && cp "$shot" "$output/wayland.png"
((board >= BOARD_PIXELS)) || fail "the board is not on the screen ($board pixels of its colour): $(head -c 600 "$work/err")"
echo "wayland: the board on the screen, $board pixels of its colour, $output/wayland.png"

kill -TERM "$game_pid"
for ((i = 0; i < ENDING_S * 10; ++i)); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
    fail "the program was still running $ENDING_S s after SIGTERM"
else
    wait "$game_pid"
    status=$?
    game_pid=
    [[ $status -eq 0 ]] || fail "the program ended with status $status after SIGTERM: $(head -c 600 "$work/err")"
fi
end_checks
