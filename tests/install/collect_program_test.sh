#!/bin/sh
# zelto loads nothing but the C and C++ runtime (and the sanitizers' runtime in a sanitized
# build): the mail library is the collect program's alone, which zelto --collect hands its
# command line to, and which gives the same output and exit status. A zelto without its collect
# program, or with one it cannot start, says so and ends with status 1.
# Usage: collect_program_test.sh ZELTO COLLECT-PROGRAM [ALSO-ALLOWED-LIBRARY...]
set -u
zelto=$1
collect=$2
shift 2

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

# The libraries a program loads, all of them (ldd follows the dependencies of each), by name.
loaded() {
    ldd "$1" | awk '{ print $1 }' | sed 's|.*/||; s|\.so.*||' | LC_ALL=C sort -u
}

allowed="ld-linux-x86-64 libc libgcc_s libm libstdc++ linux-vdso $*"
for library in $(loaded "$zelto"); do
    case " $allowed " in
        *" $library "*) ;;
        *) fail "zelto loads $library; it may load only: $allowed
$(ldd "$zelto")" ;;
    esac
done
loaded "$collect" | grep -qx 'libgmime-3.0' ||
    fail "the collect program does not load the mail library:
$(ldd "$collect")"

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no temporary folder"
printf 'From: a@example.org\n\n-- \n \342\226\240 ZELTO 2.0 \342\226\240 Taken from the mail\n' >mail.eml

# The same output and status as the collect program's own.
ZELTO_HOME=$work ZELTO_TEXT=unix "$zelto" --collect mail.eml missing.eml >zelto.out 2>&1
zelto_status=$?
rm -f TAGLINES.ZL
ZELTO_HOME=$work ZELTO_TEXT=unix "$collect" --collect mail.eml missing.eml >collect.out 2>&1
collect_status=$?
[ $zelto_status -eq 1 ] && [ $collect_status -eq 1 ] ||
    fail "exit status $zelto_status through zelto, $collect_status from the collect program"
cmp -s zelto.out collect.out || fail "zelto --collect printed:
$(cat zelto.out)
the collect program:
$(cat collect.out)"
[ "$(cat TAGLINES.ZL)" = "Taken from the mail" ] || fail "no tagline collected: $(cat zelto.out)"
rm TAGLINES.ZL

# A copy of zelto alone in a folder has no collect program to hand --collect to.
mkdir alone && cp "$zelto" alone/zelto || fail "cannot copy zelto"
ZELTO_HOME=$work ./alone/zelto --collect mail.eml >alone.out 2>alone.err
status=$?
[ $status -eq 1 ] || fail "--collect without the collect program ended with status $status"
[ ! -s alone.out ] || fail "--collect without the collect program printed: $(cat alone.out)"
expected="zelto: --collect: the program that reads mail, $work/alone/../lib/zelto/zelto-collect, is not installed"
[ "$(cat alone.err)" = "$expected" ] || fail "--collect without the collect program said:
$(cat alone.err)
expected:
$expected"
[ ! -e TAGLINES.ZL ] || fail "--collect without the collect program made a tagline file"

# One that is there but cannot be run is named with the host's reason.
touch alone/zelto-collect
ZELTO_HOME=$work ./alone/zelto --collect mail.eml >alone.out 2>alone.err
status=$?
[ $status -eq 1 ] || fail "--collect with a collect program that cannot run ended with status $status"
expected="zelto: --collect: the program that reads mail, $work/alone/zelto-collect, cannot be started: Permission denied"
[ "$(cat alone.err)" = "$expected" ] || fail "--collect with a collect program that cannot run said:
$(cat alone.err)
expected:
$expected"
