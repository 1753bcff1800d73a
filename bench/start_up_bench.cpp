// The start of zelto beside the start of the shell (`sh -c true`), each the median of runs side
// by side: a whole scripted run on a tiny message (target: at most 3 times as long) and
// `zelto --version` (at most 1.8 times). Every message written starts a run, so its start is
// part of the job: the loader's work and the libraries loaded decide it. Also how soon the run
// answers a signal: a SIGTERM a millisecond after the exec must end the run as a SIGTERM ends
// it (status 0), never kill it, in every one of 40 runs.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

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

constexpr int kSignalRounds = 40;
constexpr long kSignalDelayNanoseconds = 1'000'000;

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

// One run of the program, its standard input accepting the tagline, sent SIGTERM a millisecond
// after posix_spawn returned (the child has called exec by then): how it ended, and the
// processor time it had had.
struct SignalledEnding {
    int status = -1;
    long processorMicroseconds = 0;
};

SignalledEnding runSignalledAfterExec(const RunDirectory& directory) {
    writeFile(directory.path / "msg.txt", "Hello\r\n");
    ProgramRun run = zelto::commandRun({ZELTO_BINARY, "msg.txt"});
    std::vector<std::string> command = run.command;
    std::vector<std::string> entries = {"ZELTO_HOME=.", "ZELTO_TEXT=dos", "PATH=/usr/bin:/bin"};
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> held;
        for (std::string& text : texts) held.push_back(text.data());
        held.push_back(nullptr);
        return held;
    };
    std::vector<char*> arguments = pointers(command);
    std::vector<char*> environment = pointers(entries);
    const std::string keys = (directory.path / "keys").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.path.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, keys.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    SignalledEnding ending;
    pid_t child = -1;
    const int error = ::posix_spawn(&child, command[0].c_str(), &actions, nullptr, arguments.data(),
                                    environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return ending;
    const timespec delay{0, kSignalDelayNanoseconds};
    ::nanosleep(&delay, nullptr);
    ::kill(child, SIGTERM);
    rusage used{};
    ::wait4(child, &ending.status, 0, &used);
    ending.processorMicroseconds = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1'000'000 +
                                   used.ru_utime.tv_usec + used.ru_stime.tv_usec;
    return ending;
}

void BM_SigtermOneMillisecondAfterExec(benchmark::State& state) {
    const RunDirectory directory;
    int endedByTheRun = 0;
    std::string killed;
    for (auto _ : state) {
        for (int round = 0; round < kSignalRounds; ++round) {
            const SignalledEnding ending = runSignalledAfterExec(directory);
            if (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0) {
                ++endedByTheRun;
            } else if (killed.empty()) {
                killed = "round " + std::to_string(round) + " ended with wait status " +
                         std::to_string(ending.status) + " after " +
                         std::to_string(ending.processorMicroseconds) +
                         " microseconds of processor time";
            }
        }
    }
    state.counters["ended_by_the_run"] = endedByTheRun;
    const std::string figures = "a SIGTERM 1 ms after exec: " + std::to_string(endedByTheRun) +
                                " of " + std::to_string(kSignalRounds) +
                                " runs ended with status 0 (target: all)";
    std::printf("%s\n", figures.c_str());
    if (endedByTheRun != kSignalRounds) missTarget(state, figures + "; " + killed);
}
BENCHMARK(BM_SigtermOneMillisecondAfterExec)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
