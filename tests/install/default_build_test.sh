#!/bin/sh
# The README's install: a fresh build directory configured with the defaults and only
# -DZELTO_TESTS=OFF is an optimised build of the program alone. No source is compiled with a
# sanitizer, fuzzer instrumentation or the standard library's assertions, no benchmark, test or
# fuzz target is built, and what it installs passes install_prefix_test.sh and, built with the
# default compiler, hardening_test.sh (when hardening-check is installed; with clang, glibc
# fortifies no call that hardening-check could find). COMPILER is the C++
# compiler to build with, or "default" for the one CMake finds when CXX is not set.
# Usage: default_build_test.sh SOURCE-DIR VERSION JOBS COMPILER
set -u
source=$1
version=$2
jobs=$3
compiler=$4

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

if [ "$compiler" != default ]; then
    command -v "$compiler" >/dev/null || {
        echo "$compiler is not installed: skipped"
        exit 77
    }
fi
work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
build=$work/build

# The build inherits no compiler, flags, build type or generator from the environment.
configure() {
    env -u CXX -u CXXFLAGS -u LDFLAGS -u CMAKE_BUILD_TYPE -u CMAKE_GENERATOR "$@" \
        cmake -S "$source" -B "$build" -DZELTO_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
}
if [ "$compiler" = default ]; then
    configure >"$work/configure.log" 2>&1
else
    configure CXX="$compiler" >"$work/configure.log" 2>&1
fi || fail "configure failed:
$(cat "$work/configure.log")"

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
[ "$build_type" = Release ] || fail "the build type is \"$build_type\", expected Release"

commands=$build/compile_commands.json
sources=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$commands")
[ -n "$sources" ] || fail "compile_commands.json lists no source"
outside=$(printf '%s\n' "$sources" | grep -v "^$source/src/" || true)
[ -z "$outside" ] || fail "sources outside src/ are built:
$outside"
printf '%s\n' "$sources" | grep -qx "$source/src/app/main.cpp" || fail "main.cpp is not built"
flagged=$(grep -E '"command": .*(-fsanitize|-fprofile|-fcoverage|--coverage|_GLIBCXX_ASSERTIONS)' \
    "$commands")
[ -z "$flagged" ] || fail "sources are compiled with instrumentation:
$flagged"
unoptimised=$(grep '"command": ' "$commands" | grep -v -e ' -O3 .*-DNDEBUG' -e ' -DNDEBUG.* -O3 ' ||
    true)
[ -z "$unoptimised" ] || fail "sources are not compiled as a Release build:
$unoptimised"

cmake --build "$build" -j "$jobs" >"$work/build.log" 2>&1 || fail "the build failed:
$(tail -n 40 "$work/build.log")"
linked=$(grep -E -- '-fsanitize|-fprofile|--coverage' "$build/CMakeFiles/zelto.dir/link.txt" || true)
[ -z "$linked" ] || fail "zelto is linked with instrumentation: $linked"

sh "$(dirname "$0")/install_prefix_test.sh" "$build" "$source" "$version" || exit 1
[ "$compiler" = default ] || exit 0
sh "$(dirname "$0")/hardening_test.sh" "$build" "$build/zelto" "$build/zelto-collect"
status=$?
[ $status -eq 0 ] || [ $status -eq 77 ] || exit 1
