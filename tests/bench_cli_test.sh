#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Runs tavello-bench as a user would: refused arguments, then the printed form of pos and game.
#   bench_cli_test.sh PATH-TO-TAVELLO-BENCH
set -uo pipefail

bench=${1:?usage: bench_cli_test.sh PATH-TO-TAVELLO-BENCH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/checks.sh"

# A full board reached without four in a row, and the same less its last two stones (both in
# column 1, so the two plies left are forced).
full_board=111122222253333334444445555566666777777611
two_left=${full_board%11}

# Each of these is refused with status 2, one line on standard error and nothing on standard output.
refused=(
    "frob"
    "pos"
    "pos - --depth 3 --frob 1"
    "pos - --depth"
    "pos - --depth x3"
    "pos - --depth 3.5"
    "pos - --depth -1"
    "pos - --depth 0"
    "pos - --depth 30"
    "pos - --time 0"
    "pos - --time 3601"
    "pos - --time"
    "pos - --depth 3 --time 2"
    "pos - --depth 3 --depth 4"
    "pos -"
    "pos - --plies 3 --depth 3"
    "pos 8 --depth 3"
    "pos 0 --depth 3"
    "pos 44a --depth 3"
    "pos 4444444 --depth 3"
    "pos 1213141 --depth 3"
    "pos $full_board --depth 3"
    "game - --depth 3"
    "game - --depth 3 --plies 0"
    "game - --depth 3 --plies 43"
    "game - --plies 5"
    "bench now"
)
for args in "${refused[@]}"; do
    # shellcheck disable=SC2086  # the words of a case are its arguments
    "$bench" $args >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 2 ]] || fail "'$args': exit status $status, expected 2"
    [[ ! -s $work/out ]] || fail "'$args': printed on standard output: $(head -c 200 "$work/out")"
    lines=$(wc -l <"$work/err")
    [[ $lines -eq 1 && -n $(head -c 1 "$work/err") ]] || fail "'$args': $lines lines on standard error"
done
"$bench" pos "" --depth 3 >"$work/out" 2>"$work/err"
[[ $? -eq 2 && ! -s $work/out && $(wc -l <"$work/err") -eq 1 ]] || fail "empty MOVES is not refused properly"

# The same refusals, for arguments that no space-split row can hold; each row gives the whole
# line expected on standard error, then the arguments. An argument is shown quoted, cut after 40
# bytes with an ellipsis, with control bytes, DEL and bytes above 0x7F written as \xNN.
refused_exactly() {
    local expected=$1
    shift
    "$bench" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    local label
    label=$(printf '%q ' "$@" | head -c 120)
    [[ $status -eq 2 ]] || fail "$label: exit status $status, expected 2"
    [[ ! -s $work/out ]] || fail "$label: printed on standard output"
    [[ $(cat "$work/err") == "tavello-bench: $expected" && $(wc -l <"$work/err") -eq 1 ]] ||
        fail "$label: standard error: $(head -c 300 "$work/err")"
}
forty_x=$(printf 'x%.0s' {1..40})
long=$(printf 'x%.0s' {1..100000})
long_digits=$(printf '9%.0s' {1..100000})
refused_exactly "unknown command 'two words' (pos, game or bench; --help for more)" "two words"
refused_exactly "unknown command 'one\x0Atwo' (pos, game or bench; --help for more)" $'one\ntwo'
refused_exactly "unknown command '\x1B[2J\x1B]0;title\x07' (pos, game or bench; --help for more)" $'\e[2J\e]0;title\a'
refused_exactly "unknown command 'del\x7F tab\x09 cr\x0D' (pos, game or bench; --help for more)" $'del\x7f tab\t cr\r'
refused_exactly "unknown command 'pi\xC3\xA8ce' (pos, game or bench; --help for more)" "pièce"
refused_exactly "unknown command '$forty_x' (pos, game or bench; --help for more)" "$forty_x"
refused_exactly "unknown command '$forty_x…' (pos, game or bench; --help for more)" "${forty_x}y"
refused_exactly "unknown command '$forty_x…' (pos, game or bench; --help for more)" "$long"
refused_exactly "pos needs MOVES" pos --depth 4
refused_exactly "game needs MOVES" game --depth 3 --plies 2
refused_exactly "unknown option '--depth 3'" pos - "--depth 3"
refused_exactly "unknown option '$forty_x…'" pos - "$long" 1
refused_exactly "--depth needs a whole number, not '3 '" pos - --depth "3 "
refused_exactly "--depth needs a whole number, not '3\x0A'" pos - --depth $'3\n'
refused_exactly "--depth needs a whole number, not ''" pos - --depth ""
refused_exactly "--depth needs a whole number, not '-'" pos - --depth -
refused_exactly "--depth '99999' is out of range (1 to 29)" pos - --depth 99999
refused_exactly "--depth '30' is out of range (1 to 29)" pos - --depth 30
refused_exactly "--depth '0' is out of range (1 to 29)" pos - --depth 0
refused_exactly "--depth '-1' is out of range (1 to 29)" pos - --depth -1
refused_exactly "--depth '${long_digits:0:40}…' is out of range (1 to 29)" pos - --depth "$long_digits"
refused_exactly "--time '3601' is out of range (1 to 3600)" pos - --time 3601
refused_exactly "--plies '43' is out of range (1 to 42)" game - --depth 3 --plies 43
refused_exactly "bad moves '4 4': not a column 1 to 7: ' '" pos "4 4" --depth 3
refused_exactly "bad moves '4\x0A4': not a column 1 to 7: '\x0A'" pos $'4\n4' --depth 3
refused_exactly "bad moves '$forty_x…': not a column 1 to 7: 'x'" pos "$long" --depth 3
refused_exactly "--help takes no arguments" --help pos

# --help prints the usage and nothing else.
"$bench" --help >"$work/out" 2>"$work/err"
[[ $? -eq 0 && ! -s $work/err ]] || fail "--help: status or standard error"
[[ $(head -n 1 "$work/out") == "usage: tavello-bench [bench]" ]] || fail "--help: '$(head -n 1 "$work/out")'"
grep -q '^--depth D  stop after iteration D (1 to 29)' "$work/out" || fail "--help does not give the range of --depth"

# An output that cannot be written is reported, with status 1 (the bench itself takes too long here).
if [[ -w /dev/full ]]; then
    for args in "--help" "pos - --depth 3" "game - --depth 3 --plies 4"; do
        # shellcheck disable=SC2086  # the words of a case are its arguments
        "$bench" $args >/dev/full 2>"$work/err"
        status=$?
        [[ $status -eq 1 ]] || fail "$args >/dev/full: exit status $status, expected 1"
        [[ $(cat "$work/err") == "tavello-bench: cannot write the output: No space left on device" ]] ||
            fail "$args >/dev/full: standard error: $(cat "$work/err")"
    done
fi

# pos - --depth 3: three best lines, the statistics, the move and the counters, in this form.
if ! "$bench" pos - --depth 3 >"$work/out" 2>"$work/err"; then
    fail "pos - --depth 3 failed: $(cat "$work/err")"
fi
[[ ! -s $work/err ]] || fail "pos - --depth 3 wrote to standard error"
mapfile -t out <"$work/out"
[[ ${#out[@]} -eq 7 ]] || fail "pos - --depth 3 printed ${#out[@]} lines, expected 7"
while ((${#out[@]} < 7)); do out+=(""); done
[[ ${out[0]} == "variation: Niveau 1 / (+35) 4" ]] || fail "first line: '${out[0]}'"
for i in 1 2; do
    [[ ${out[i]} =~ ^variation:\ Niveau\ $((i + 1))\ /\ \([+-][0-9]+\)(\ [1-7])+$ ]] || fail "line $((i + 1)): '${out[i]}'"
done
stats_form='^stats: ([0-9]+) / ([0-9]+) / ([0-9]+) \| noeuds: ([0-9]+) \| Hits: ([ 0-9]{3}\.[0-9]{2})% \| Vitesse: ([0-9]+) n/s$'
if [[ ${out[3]} =~ $stats_form ]]; then
    stored=${BASH_REMATCH[1]} hits=${BASH_REMATCH[2]} failed=${BASH_REMATCH[3]} nodes=${BASH_REMATCH[4]}
    rate=${BASH_REMATCH[5]} speed=${BASH_REMATCH[6]}
    [[ $speed == "$nodes" ]] || fail "under --depth the speed is the node count: '${out[3]}'"
    expected_rate=$(awk -v h="$hits" -v n="$nodes" 'BEGIN { printf "%6.2f", h * 100 / n }')
    [[ $rate == "$expected_rate" ]] || fail "hit rate '$rate', expected '$expected_rate'"
    [[ ${out[5]} == "nodes: $nodes" ]] || fail "'${out[5]}' against $nodes nodes in the statistics"
    [[ ${out[6]} == "ttStored: $stored ttHits: $hits ttFailed: $failed" ]] || fail "'${out[6]}'"
else
    fail "statistics line: '${out[3]}'"
fi
last_line=${out[2]#*) }
[[ ${out[4]} == "move: ${last_line%% *}" ]] || fail "'${out[4]}' is not the first move of '${out[2]}'"

# The same think twice gives the same output.
"$bench" pos - --depth 3 >"$work/again"
cmp -s "$work/out" "$work/again" || fail "pos - --depth 3 differs from one run to the next"

# A hit rate below ten is written in six places: 2 hits in 8 nodes.
"$bench" game "$two_left" --depth 3 --plies 5 >"$work/out" 2>"$work/err" || fail "game $two_left failed"
grep -q '^stats: 1 / 2 / 0 | noeuds: 8 | Hits:  25.00% | Vitesse: 8 n/s$' "$work/out" ||
    fail "no 'Hits:  25.00%' line in: $(grep '^stats' "$work/out")"
# Two forced plies fill the board: a draw, and no third think.
[[ $(grep -c '^move: ' "$work/out") -eq 2 ]] || fail "game $two_left: $(grep -c '^move: ' "$work/out") plies, expected 2"
[[ $(tail -n 1 "$work/out") == "draw" ]] || fail "game $two_left does not end with draw"

# Red to move with three in a row: the first stone wins, and the game stops there.
"$bench" game 112233 --depth 5 --plies 5 >"$work/out" 2>"$work/err" || fail "game 112233 failed"
expected=$'variation: Niveau 1 / (+9999) 4\nstats: 0 / 0 / 0 | noeuds: 1 | Hits:   0.00% | Vitesse: 1 n/s\nmove: 4\nnodes: 1\nttStored: 0 ttHits: 0 ttFailed: 0\nwinner: red'
[[ $(cat "$work/out") == "$expected" ]] || fail "game 112233: $(cat "$work/out")"

# A whole game from the empty board: plies alternate from red, and the winner, if any, is the
# side that played the last stone.
"$bench" game - --depth 4 --plies 42 >"$work/out" 2>"$work/err" || fail "game - failed"
plies=$(grep -c '^move: ' "$work/out")
last=$(tail -n 1 "$work/out")
case $last in
    "winner: red") ((plies % 2 == 1)) || fail "red won on ply $plies" ;;
    "winner: yellow") ((plies % 2 == 0)) || fail "yellow won on ply $plies" ;;
    draw) ((plies == 42)) || fail "draw after $plies plies" ;;
    *) fail "game - ends with '$last'" ;;
esac
[[ $(grep -c '^winner: \|^draw$' "$work/out") -eq 1 ]] || fail "more than one ending in game -"
[[ $(grep -c '^stats: ' "$work/out") -eq $plies ]] || fail "a ply without its statistics"

end_checks
