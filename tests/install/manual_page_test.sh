#!/bin/sh
# The manual page formats without a single warning, both through groff as man(1) runs it and
# under mandoc's lint, carries the program's version in place of every name between at signs,
# has its sections in order, draws the stamp's square as U+25A0 in a UTF-8 locale and as a
# plain stand-in in the C locale, and sees also fortune(6) and the clients.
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

# The quoted stamp of "Editing again", as man shows it in each locale.
for case in "C.UTF-8:> \342\226\240 ZELTO" "C:> # ZELTO"; do
    locale=${case%%:*}
    stamp=$(printf "${case#*:}")
    shown=$(LC_ALL=$locale MANPAGER=cat MANWIDTH=80 man -l "$page" 2>/dev/null)
    printf '%s\n' "$shown" | grep -qF -- "$stamp" ||
        fail "man in the $locale locale does not show the stamp as \"$stamp\": $(printf '%s\n' "$shown" | grep -F 'ZELTO 2' | head -n 3)"
done

see_also=$(sed -n '/^\.SH "*SEE ALSO/,$s/^\.BR \([^ ]*\) (\([0-9]\)).*/\1(\2)/p' "$page" | tr -d '\\' | tr '\n' ' ')
for name in 'fortune(6)' 'mutt(1)' 'neomutt(1)' 'aerc(1)' 'alpine(1)' 'slrn(1)' 'tin(1)' 's-nail(1)' \
    'git-commit(1)'; do
    case " $see_also" in
        *" $name "*) ;;
        *) fail "SEE ALSO lacks $name: $see_also" ;;
    esac
done

exit $failed
