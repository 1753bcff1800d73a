#!/bin/sh
# lintian, with its informational and pedantic tags too, finds nothing in the package that
# `cpack -G DEB` makes. Exits 77 (skipped) when lintian is not installed
# (scripts/install-deps.sh installs it). A build that is not hardened (the sanitizer build)
# packs programs that lintian finds unhardened: there its hardening-* tags are allowed.
# Usage: debian_lintian_test.sh BUILD-DIR hardened|unhardened
set -u
build=$1
hardening=$2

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
[ "$hardening" = hardened ] || tags=$(printf '%s\n' "$tags" | grep -v '^[A-Z]: [^ ]* hardening-')
if [ $status -ne 0 ] || [ -n "$tags" ]; then
    fail "lintian -I --pedantic (exit status $status) reports:
$report"
fi
