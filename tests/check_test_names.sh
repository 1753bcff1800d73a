#!/bin/sh
# Fails when a name that CTest lists holds a dump of the test's parameter ("88-byte object
# <40-3B ...>", "GetParam() = ...") or ends in a bare case number: dumps hold heap addresses that
# change from build to build, so `ctest -R` cannot select them, and a number says nothing. Fails
# too when LONG_TESTS (long_tests.cmake) gives a cost to a name that is no test: ctest passes such
# a name over, and the test it meant would start late again.
# Usage: check_test_names.sh CTEST BUILD_DIRECTORY LONG_TESTS
set -eu

listing=$("$1" -N --test-dir "$2")
names=$(printf '%s\n' "$listing" | sed -n 's/^ *Test *#[0-9]*: //p')

if ! printf '%s\n' "$names" | grep -q '/'; then
    echo "CTest lists no parameterized test in $2:" >&2
    printf '%s\n' "$listing" >&2
    exit 1
fi
unreadable=$(printf '%s\n' "$names" | grep -E 'byte object|GetParam\(\)|/[0-9]+ *$' || true)
if [ -n "$unreadable" ]; then
    echo "These test names dump their parameter or are a bare case number; give the suite a" >&2
    echo "name generator and keep NO_PRETTY_VALUES on gtest_discover_tests:" >&2
    printf '%s\n' "$unreadable" >&2
    exit 1
fi

costed=$(grep -v '^ *#' "$3" | grep -oE '[A-Za-z][A-Za-z0-9_]*[./][A-Za-z0-9_./]*')
[ -n "$costed" ] || {
    echo "$3 names no test" >&2
    exit 1
}
unknown=$(printf '%s\n' "$costed" | while read -r name; do
    printf '%s\n' "$names" | grep -qxF "$name" || printf '%s\n' "$name"
done)
if [ -n "$unknown" ]; then
    echo "$3 gives a cost to names that are no test; rename them as the tests are named:" >&2
    printf '%s\n' "$unknown" >&2
    exit 1
fi
