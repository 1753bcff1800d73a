#!/usr/bin/env bash
# Builds the optimised ZELTO into build-release/ and runs its benchmarks one after another (the
# programs of bench/, or only those named: scripts/bench.sh tagline_bench render_bench). Each
# prints its figures and the target it is held to; this script exits with status 1 when any of
# them missed its target (or did not run to its end), 0 when all met theirs. Timings depend on
# the machine's load: run it on a machine otherwise idle.
# ZELTO_JOBS sets how many jobs the build runs at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/jobs.sh

build=build-release
if [ $# -gt 0 ]; then
    programs=("$@")
else
    programs=()
    for source in bench/*_bench.cpp; do
        programs+=("$(basename "$source" .cpp)")
    done
fi
for program in "${programs[@]}"; do
    if [ ! -f "bench/$program.cpp" ]; then
        echo "There is no benchmark $program; the benchmarks are bench/*_bench.cpp." >&2
        exit 2
    fi
done

# The same optimised build as the test script's, with the benchmarks in it.
if [ -f CMakePresets.json ]; then
    cmake --preset release -DZELTO_BENCH=ON >/dev/null
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELTO_WERROR=ON -DZELTO_BENCH=ON >/dev/null
fi
if [ ! -d "$build/bench" ]; then
    echo "The benchmarks need Google Benchmark, which CMake did not find" \
        "(Debian: libbenchmark-dev; scripts/install-deps.sh installs it)." >&2
    exit 2
fi
cmake --build "$build" -j "$jobs" --target zelto "${programs[@]}"
# What the hardening costs is timed against the same program built without it, in a build tree
# of its own (no tests, no benchmarks).
if [[ " ${programs[*]} " == *" hardening_bench "* ]]; then
    unhardened=build-unhardened
    cmake -S . -B "$unhardened" -DCMAKE_BUILD_TYPE=Release -DZELTO_WERROR=ON -DZELTO_HARDEN=OFF \
        -DZELTO_TESTS=OFF >/dev/null
    cmake --build "$unhardened" -j "$jobs" --target zelto
    export ZELTO_UNHARDENED_BINARY=$PWD/$unhardened/zelto
fi

missed=()
for program in "${programs[@]}"; do
    echo "== $program"
    start=$SECONDS
    if "$build/bench/$program"; then
        echo "== $program: every target met ($((SECONDS - start)) s)"
    else
        echo "== $program: MISSED a target, or did not run to its end ($((SECONDS - start)) s)"
        missed+=("$program")
    fi
done

if [ ${#missed[@]} -gt 0 ]; then
    echo "Missed: ${missed[*]}" >&2
    exit 1
fi
echo "All ${#programs[@]} benchmark programs met their targets."
