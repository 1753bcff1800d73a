#!/bin/sh
# lintian, with its informational and pedantic tags too, finds nothing in the package that
# `cpack -G DEB` makes. Exits 77 (skipped) when lintian is not installed
# (scripts/install-deps.sh installs it).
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
# Every tag is a line "X: package...: tag ..." whatever its kind (E, W, I, P, X, C, O, M);
# lintian's own remarks (that it runs as root, say) are not tags.
report=$(lintian -I --pedantic --tag-display-limit 0 "$work"/out/*.deb 2>&1)
status=$?
tags=$(printf '%s\n' "$report" | grep '^[A-Z]: ')
if [ $status -ne 0 ] || [ -n "$tags" ]; then
    fail "lintian -I --pedantic (exit status $status) reports:
$report"
fi
