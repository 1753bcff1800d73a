#!/bin/sh
# The manual page formats without a single warning, both through groff as man(1) runs it and
# under mandoc's lint, carries the program's version in place of every name between at signs,
# and has its sections in order.
# Usage: manual_page_test.sh PAGE VERSION-LINE
set -u
page=$1
version_line=$2
failed=0

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    failed=1
}

for tool in groff mandoc man; do
    command -v "$tool" >/dev/null || {
        printf 'FAIL: %s is not installed (scripts/install-deps.sh installs it)\n' "$tool" >&2
        exit 1
    }
done

if ! report=$(groff -man -ww -z "$page" 2>&1) || [ -n "$report" ]; then
    fail "groff -man -ww -z warns:
$report"
fi
if ! report=$(mandoc -Tlint "$page" 2>&1) || [ -n "$report" ]; then
    fail "mandoc -Tlint warns:
$report"
fi
if ! report=$(MANPAGER=cat MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    [ -n "$report" ]; then
    fail "man -l warns:
$report"
fi

left=$(grep -n '@[A-Z_]*@' "$page")
[ -z "$left" ] || fail "names between at signs were not replaced:
$left"

title=$(grep '^\.TH ' "$page")
case $title in
    *"\"$version_line\""*) ;;
    *) fail "the title line does not carry \"$version_line\": $title" ;;
esac

sections=$(sed -n 's/^\.SH //p' "$page" | tr -d '"')
expected='NAME
SYNOPSIS
DESCRIPTION
OPTIONS
KEYS
FILES
TEXT FORMS
ENVIRONMENT
EXIT STATUS
DIAGNOSTICS
EXAMPLES
SEE ALSO'
[ "$sections" = "$expected" ] || fail "the sections are:
$sections
expected:
$expected"

exit $failed
