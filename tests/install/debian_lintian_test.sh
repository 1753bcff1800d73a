#!/bin/sh
# lintian finds no error in the package that `cpack -G DEB` makes. Exits 77 (skipped) when
# lintian is not installed (scripts/install-deps.sh installs it).
# Usage: debian_lintian_test.sh BUILD-DIR
set -u
build=$1

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

command -v lintian >/dev/null || {
    echo "lintian is not installed: skipped"
    exit 77
}
work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack -G DEB failed:
$(cat "$work/cpack.log")"
# An error fails lintian and is an "E:" line; warnings and notes are only shown.
report=$(lintian --tag-display-limit 0 "$work"/out/*.deb 2>&1)
status=$?
if [ $status -ne 0 ] || printf '%s\n' "$report" | grep -q '^E: '; then
    fail "lintian (exit status $status) reports:
$report"
fi
[ -z "$report" ] || printf 'lintian notes:\n%s\n' "$report"
