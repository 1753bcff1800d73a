#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (the CMake preset `fuzz`, into build-fuzz/), and runs them side by side for the given number of seconds each
# (60 by default), each on its seed corpus in tests/fuzz/corpus/ and on what earlier runs found
# in build-fuzz/corpus/.
#   scripts/fuzz.sh [seconds] [target ...]     targets: key_decoder text_reader line_count file_names line_entry stamp_finder
# An input that breaks a target is kept in build-fuzz/findings/<target>/; run the target on it
# to see the failure again: build-fuzz/tests/fuzz/fuzz_<target> build-fuzz/findings/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(key_decoder text_reader line_count file_names line_entry stamp_finder)
case $seconds in
    '' | *[!0-9]*)
        echo "usage: scripts/fuzz.sh [seconds] [target ...]" >&2
        exit 2
        ;;
esac

root=$PWD
build=$root/build-fuzz
# The build's jobs: ZELTO_JOBS when set, else the processors, up to 8.
source "$root/scripts/jobs.sh"
[ -n "${ZELTO_JOBS:-}" ] || [ "$jobs" -le 8 ] || jobs=8

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

# Every target on its own core; each log is kept, and shown when its run fails.
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target" "$build/logs"
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for index in "${!targets[@]}"; do
    target=${targets[$index]}
    if wait "${pids[$index]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$target.log")
        echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no fault"
    else
        failed=1
        echo "fuzz $target: FAILED; the log, build-fuzz/logs/$target.log, ends:" >&2
        tail -n 40 "$build/logs/$target.log" >&2
    fi
done
exit "$failed"
