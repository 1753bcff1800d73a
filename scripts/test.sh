#!/usr/bin/env bash
# Installs what the tests need, checks that every C++ source is formatted as .clang-format says,
# then builds ZELTO twice, with the CMake presets `sanitize` (AddressSanitizer and
# UndefinedBehaviorSanitizer) and `release` (optimised), and runs the whole test suite on each
# build; last it runs each fuzz target for a few seconds. Each stage says how long it took.
# ZELTO_JOBS sets how many jobs the builds and ctest run at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/jobs.sh

# Runs one stage, the command after the stage's name, and says how long it took.
stage() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name (ZELTO_JOBS=$jobs)"
    if "$@"; then
        echo "== $name: $((SECONDS - start)) s"
    else
        local status=$?
        echo "== $name: FAILED after $((SECONDS - start)) s" >&2
        exit "$status"
    fi
}

check_format() {
    local sources report unformatted
    mapfile -d '' sources < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
    if ! report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
        echo "These sources are not formatted as .clang-format says; run clang-format -i on them:" >&2
        unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/  \1/p' <<<"$report" | sort -u)
        echo "${unformatted:-$report}" >&2
        return 1
    fi
}

build() {
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

stage "install the Debian packages the tests need" scripts/install-deps.sh
stage "format check" check_format

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for preset in sanitize release; do
    stage "build $preset" build "$preset"
    stage "ctest $preset" ctest --preset "$preset" -j "$jobs"
done

# The fuzz targets, built with clang, five seconds each on their seeds; scripts/fuzz.sh runs
# them for longer.
stage "fuzz" scripts/fuzz.sh 5
