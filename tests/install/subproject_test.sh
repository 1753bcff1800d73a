#!/bin/sh
# Another project can build ZELTO as its subproject (add_subdirectory): it configures, finds the
# sources and the generated version header in ZELTO's own folders, and gets neither ZELTO's
# tests nor its package configuration.
# Usage: subproject_test.sh SOURCE-DIR VERSION
set -u
source=$1
version=$2

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
mkdir "$work/parent" || fail "no parent folder"
cat >"$work/parent/CMakeLists.txt" <<PARENT
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
add_subdirectory("$source" zelto)
PARENT

env -u CMAKE_BUILD_TYPE cmake -S "$work/parent" -B "$work/build" >"$work/configure.log" 2>&1 ||
    fail "the parent project does not configure:
$(cat "$work/configure.log")"

header=$work/build/zelto/generated/base/version.h
grep -qF "kProgramTitle = \"ZELTO $version\";" "$header" 2>/dev/null ||
    fail "no version header for ZELTO $version at $header"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/build/CMakeCache.txt" ||
    fail "the build type is not Release"
[ ! -e "$work/build/CPackConfig.cmake" ] || fail "the parent project got ZELTO's CPack configuration"
[ ! -e "$work/build/zelto/tests" ] || fail "the parent project got ZELTO's tests"
grep -q '^ZELTO_BENCH:BOOL=OFF$' "$work/build/CMakeCache.txt" ||
    fail "the benchmarks are on in a subproject build"
