#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# The build as a packager drives it: each row configures the engine alone with some -D options
# (and CXXFLAGS, as Debian's tools pass them) and reads the compile line of one engine file. The
# lines are printed only when a check fails: in a package's build log, a compile line without the
# package's flags would read as a build that dropped them.
# Each configure uses the generator and the make program of the build the test runs in, which
# are there, whichever they are.
#   build_flags_test.sh SOURCE-DIR C++-COMPILER GENERATOR MAKE-PROGRAM
set -uo pipefail

usage="usage: build_flags_test.sh SOURCE-DIR C++-COMPILER GENERATOR MAKE-PROGRAM"
source_dir=${1:?$usage}
compiler=${2:?$usage}
generator=${3:?$usage}
make_program=${4:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

row=0
# One row: CXXFLAGS, the flags that must be on the line, those that must not (lto standing for
# link-time optimisation), then -D options.
flags_row() {
    local cxxflags=$1 wanted=$2 unwanted=$3
    shift 3
    row=$((row + 1))
    local build=$work/$row
    if ! CXXFLAGS=$cxxflags cmake -S "$source_dir" -B "$build" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make_program" \
        -DCMAKE_CXX_COMPILER="$compiler"         -DTAVELLO_WINDOW=OFF -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >"$build.log" 2>&1; then
        cat "$build.log"
        fail "$*: the configure failed"
        return
    fi
    local line
    line=$(grep -o '"command": "[^"]*engine/board.cpp[^"]*"' "$build/compile_commands.json")
    echo "$* (CXXFLAGS='$cxxflags'): $line" >>"$work/lines"
    local flag
    for flag in $wanted; do
        [[ $flag == lto ]] && continue
        [[ " ${line//\"/ } " == *" $flag "* ]] || fail "$*: no $flag on the compile line"
    done
    for flag in $unwanted; do
        [[ $flag == lto ]] && continue
        [[ " ${line//\"/ } " != *" $flag "* ]] || fail "$*: $flag on the compile line"
    done
    # Link-time optimisation shows as -flto, -flto=auto or -flto=thin, depending on the compiler.
    if [[ " $wanted " == *" lto "* ]]; then
        [[ $line == *" -flto"* ]] || fail "$*: no link-time optimisation"
    elif [[ " $unwanted " == *" lto "* ]]; then
        [[ $line != *" -flto"* ]] || fail "$*: link-time optimisation"
    fi
}

flags_row "" "-O2 -DNDEBUG lto" "-O3" -DCMAKE_BUILD_TYPE=Release
flags_row "" "-O2 -DNDEBUG lto" "-O3"
flags_row "" "-O3 lto" "-O2 -DNDEBUG" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O3
flags_row "" "-O2 -DNDEBUG" "lto" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
flags_row "-g -O2 -fstack-protector-strong" "-g -O2 -fstack-protector-strong -DNDEBUG lto" "-O3" -DCMAKE_BUILD_TYPE=None
flags_row "-g -O2" "-g -O2" "-DNDEBUG lto" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS_NONE= \
    -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
flags_row "" "-g" "-DNDEBUG lto -O2" -DCMAKE_BUILD_TYPE=Debug

((failures == 0)) || cat "$work/lines"
end_checks
