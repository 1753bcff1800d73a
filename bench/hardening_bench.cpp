// What the hardening costs the pick: `zelto --pick` on a million-line tagline file, the hardened
// build beside one built without the hardening flags (target: at most 3% more processor time),
// the medians of runs side by side. scripts/bench.sh builds the unhardened program and names it in
// ZELTO_UNHARDENED_BINARY; without it there is nothing to compare, and this benchmark says so.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_targets.h"
#include "program_timing.h"

namespace {

namespace fs = std::filesystem;
using zelto::figure;
using zelto::missTarget;

constexpr int kLineCount = 1'000'000;
constexpr int kRounds = 101;
constexpr double kMostOverUnhardened = 1.03;

struct PickDirectory {
    fs::path path;
    PickDirectory() {
        std::string pattern = (fs::temp_directory_path() / "zelto-hardening-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        std::ofstream out(path / "TAGLINES.ZL", std::ios::binary);
        for (int number = 1; number <= kLineCount; ++number) {
            out << "Tagline number " << number << " of the million-line collection\r\n";
        }
    }
    ~PickDirectory() { fs::remove_all(path); }
};

zelto::ProgramRun pickWith(const std::string& program, const PickDirectory& directory) {
    zelto::ProgramRun run = zelto::commandRun({program, "--pick"});
    run.directory = directory.path.string();
    run.environment = {"ZELTO_HOME=.", "ZELTO_TEXT=dos"};
    return run;
}

void BM_PickHardenedBesideUnhardened(benchmark::State& state) {
    const char* unhardened = std::getenv("ZELTO_UNHARDENED_BINARY");
    if (unhardened == nullptr) {
        std::printf(
            "ZELTO_UNHARDENED_BINARY names no unhardened zelto: nothing compared "
            "(scripts/bench.sh builds one)\n");
        for (auto _ : state) {
        }
        return;
    }
    const PickDirectory directory;
    std::vector<double> medians;
    for (auto _ : state) {
        medians =
            zelto::medianTimes({pickWith(unhardened, directory), pickWith(ZELTO_BINARY, directory)},
                               kRounds, zelto::Timed::Processor);
    }
    if (medians.empty()) {
        missTarget(state, "a pick did not end with status 0");
        return;
    }
    const double ratio = medians[1] / medians[0];
    state.counters["unhardened_ms"] = medians[0];
    state.counters["hardened_ms"] = medians[1];
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = kMostOverUnhardened;
    const std::string figures = "hardened pick " + figure(medians[1]) +
                                " ms of processor time, unhardened " + figure(medians[0]) +
                                " ms: " + figure(ratio) + " times (target " +
                                figure(kMostOverUnhardened) + ")";
    std::printf("%s\n", figures.c_str());
    if (ratio > kMostOverUnhardened) missTarget(state, figures);
}
BENCHMARK(BM_PickHardenedBesideUnhardened)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
