#!/bin/sh
# Fails when a name that CTest lists holds a dump of the test's parameter ("88-byte object
# <40-3B ...>", "GetParam() = ...") or ends in a bare case number: dumps hold heap addresses that
# change from build to build, so `ctest -R` cannot select them, and a number says nothing.
# Usage: check_test_names.sh CTEST BUILD_DIRECTORY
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
