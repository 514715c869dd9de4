#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The bench's node total against the figure README gives ("Bench: N"), so that a change to the
# search that moves the nodes also changes README, in the same commit.
#   bench_signature_test.sh PATH-TO-TAVELLO-BENCH PATH-TO-README
set -uo pipefail

bench=${1:?usage: bench_signature_test.sh PATH-TO-TAVELLO-BENCH PATH-TO-README}
readme=${2:?usage: bench_signature_test.sh PATH-TO-TAVELLO-BENCH PATH-TO-README}

. "$(dirname "$0")/checks.sh"

written=$(sed -n 's/^Bench: \([0-9][0-9]*\)$/\1/p' "$readme")
[[ $(printf '%s\n' "$written" | grep -c .) -eq 1 ]] || fail "$readme: expected one line 'Bench: N', found: '$written'"

output=$("$bench" bench)
status=$?
[[ $status -eq 0 ]] || fail "tavello-bench bench: exit status $status"
measured=$(printf '%s\n' "$output" | sed -n 's/^total nodes: \([0-9][0-9]*\)$/\1/p')
[[ -n $measured ]] || fail "tavello-bench bench printed no 'total nodes: N' line"
[[ $measured == "$written" ]] ||
    fail "tavello-bench bench: total nodes $measured, README says Bench: $written"

end_checks
