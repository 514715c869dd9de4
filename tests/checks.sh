# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Sourced by the shell tests: each failed check is said and counted, and the test ends by the count.
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The last line of a test: status 1 if any check failed.
end_checks() {
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}

# Installs BUILD-DIR under ROOT as a packager does: prefix /usr, staged with DESTDIR.
stage_install() {
    local build=$1 root=$2
    if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.install.log" 2>&1; then
        cat "$root.install.log"
        fail "cmake --install $build failed"
        return 1
    fi
}
