#!/usr/bin/env bash
# Installs what the tests need, checks that every C++ source is formatted as .clang-format says,
# then builds ZELTO twice, with AddressSanitizer and UndefinedBehaviorSanitizer and optimised,
# and runs the whole test suite on each build; last it runs each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

mapfile -d '' sources < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
if ! report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    echo "These sources are not formatted as .clang-format says; run clang-format -i on them:" >&2
    unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/  \1/p' <<<"$report" | sort -u)
    echo "${unformatted:-$report}" >&2
    exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build_and_test() {
    local directory=$1
    shift
    cmake -S . -B "$directory" -DZELTO_WERROR=ON "$@" >/dev/null
    cmake --build "$directory" -j "$jobs"
    ctest --test-dir "$directory" --output-on-failure -j "$jobs"
}

build_and_test build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZELTO_SANITIZE=ON
build_and_test build-release -DCMAKE_BUILD_TYPE=Release

# The fuzz targets, built with clang, five seconds each on their seeds; scripts/fuzz.sh runs
# them for longer.
scripts/fuzz.sh 5
