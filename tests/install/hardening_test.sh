#!/bin/sh
# The installed programs (zelto and the collect program) are hardened as a Debian package's
# are: hardening-check finds PIE, the stack protector, fortified libc calls, read-only
# relocations and immediate binding; their code carries the branch-target marks of
# -fcf-protection; and they hold no .comment section. Exits 77 (skipped) when hardening-check
# (Debian: devscripts) is not installed.
# Usage: hardening_test.sh BUILD-DIR ZELTO COLLECT-PROGRAM
set -u
build=$1
zelto=$2
collect=$3

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

command -v hardening-check >/dev/null || {
    echo "hardening-check is not installed: skipped"
    exit 77
}
work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
    fail "cmake --install failed:
$(cat "$work/install.log")"

# The control-flow mark of a whole program needs every object linked in to carry it, the C
# runtime's start files too, and Debian 12's do not; the mark of this program's own code is
# checked below instead.
for program in bin/zelto lib/zelto/zelto-collect; do
    report=$(hardening-check --nocfprotection "$prefix/$program" 2>&1) ||
        fail "hardening-check of the installed $program:
$report"
    if readelf -S --wide "$prefix/$program" | grep -q ' \.comment '; then
        fail "the installed $program holds a .comment section"
    fi
done
for program in "$zelto" "$collect"; do
    entry=$(objdump -d --no-show-raw-insn --disassemble=main "$program" |
        sed -n '/<main>:/{n;p;q}')
    case $entry in
        *endbr64*) ;;
        *) fail "main of $program begins without endbr64 (no -fcf-protection): $entry" ;;
    esac
done
