// The start of zelto beside the start of the shell (`sh -c true`), each the median of runs side
// by side: a whole scripted run on a tiny message (target: at most 3 times as long) and
// `zelto --version` (at most 1.8 times). Every message written starts a run, so its start is
// part of the job: the loader's work and the libraries loaded decide it.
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
using zelto::ProgramRun;

constexpr int kRounds = 201;
constexpr double kMostRunOverShell = 3.0;
constexpr double kMostVersionOverShell = 1.8;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The data files, a tiny message and the key that accepts the tagline.
struct RunDirectory {
    fs::path path;
    RunDirectory() {
        std::string pattern = (fs::temp_directory_path() / "zelto-start-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        writeFile(path / "EDITOR.ZL", "true\r\n");
        writeFile(path / "SIGNTURE.ZL", "A. User\r\n");
        writeFile(path / "TAGLINES.ZL", "Only tagline\r\n");
        writeFile(path / "keys", "\r");
    }
    ~RunDirectory() { fs::remove_all(path); }
};

const ProgramRun kShell = zelto::commandRun({"/bin/sh", "-c", "true"});

void compareWithShell(benchmark::State& state, const ProgramRun& zelto, const char* what,
                      double most) {
    std::vector<double> medians;
    for (auto _ : state) medians = zelto::medianTimes({kShell, zelto}, kRounds);
    if (medians.empty()) {
        missTarget(state, std::string(what) + " or sh -c true did not end with status 0");
        return;
    }
    const double ratio = medians[1] / medians[0];
    state.counters["sh_ms"] = medians[0];
    state.counters["zelto_ms"] = medians[1];
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = most;
    const std::string figures = std::string(what) + " " + figure(medians[1]) + " ms, sh -c true " +
                                figure(medians[0]) + " ms: " + figure(ratio) + " times (target " +
                                figure(most) + ")";
    std::printf("%s\n", figures.c_str());
    if (ratio > most) missTarget(state, figures);
}

void BM_WholeRunBesideShell(benchmark::State& state) {
    const RunDirectory directory;
    // The message grows by the signature and stamp each run; a fresh one each time would need
    // a step between the runs, and the few lines more do not change the start.
    writeFile(directory.path / "msg.txt", "Hello\r\n");
    ProgramRun run = zelto::commandRun({ZELTO_BINARY, "msg.txt"});
    run.directory = directory.path.string();
    run.input = "keys";
    run.environment = {"ZELTO_HOME=.", "ZELTO_TEXT=dos"};
    compareWithShell(state, run, "a whole run", kMostRunOverShell);
}
BENCHMARK(BM_WholeRunBesideShell)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VersionBesideShell(benchmark::State& state) {
    compareWithShell(state, zelto::commandRun({ZELTO_BINARY, "--version"}), "zelto --version",
                     kMostVersionOverShell);
}
BENCHMARK(BM_VersionBesideShell)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
