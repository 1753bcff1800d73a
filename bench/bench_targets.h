// Reporting a benchmark's missed target: the shared main (bench_main.cpp) exits with status 1
// when any benchmark reported one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace zelto {

// Reports a missed target, with the figures, which the report of a failed benchmark leaves out.
inline void missTarget(benchmark::State& state, const std::string& what) {
    state.SkipWithError(what.c_str());
}

// A figure for such a report, to two decimals.
inline std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace zelto
