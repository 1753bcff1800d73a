// Cost of a tagline pick on a million-line, 50 MB file: its time beside `wc -l` and `shuf -n 1`
// on the same file (targets: at most 2 times the one and half the other), the host read calls
// it makes (at most 1,000), a second pick after Esc on the unchanged file (under 1 ms), its
// peak memory against a ten-line file (within 1 MiB), and the pick in the Unix text form beside
// the DOS form (at most 1.1 times as long, on the same file and on its lines ended by LF).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/text_form.h"
#include "bench_targets.h"
#include "files/data_folder.h"
#include "platform/file_services.h"
#include "support/read_calls.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zelto::figure;
using zelto::missTarget;
using zelto::RandomSource;

constexpr int kLargeLineCount = 1'000'000;
// 48 characters and CR LF: 50 bytes a line, 50 MB in all.
constexpr int kLineLength = 48;

constexpr double kMostOverWc = 2.0;
constexpr double kMostOverShuf = 0.5;
constexpr double kMostReadCalls = 1000;
constexpr double kMostSecondPickMs = 1.0;
constexpr long kMostGrowthKib = 1024;
constexpr double kMostUnixOverDos = 1.1;

// A ten-line and a million-line tagline file, each in its own directory, removed at the end.
struct TaglineDirectories {
    fs::path root;
    fs::path small;
    fs::path large;
    ~TaglineDirectories() { fs::remove_all(root); }
};

std::string lineText(int number) {
    std::string line(kLineLength, 'x');
    const std::string numbered = std::to_string(number);
    return line.replace(0, numbered.size(), numbered);
}

// Dated an hour back, as a tagline collection is old, and left until its last change of any kind
// (which only the host's clock sets) is two seconds back: a later pick may then reuse the count.
void writeTaglineFile(const fs::path& directory, int lineCount, const char* lineEnd = "\r\n") {
    fs::create_directories(directory);
    const fs::path file = directory / std::string(zelto::kTaglineFileName);
    {
        std::ofstream out(file, std::ios::binary);
        for (int number = 1; number <= lineCount; ++number) out << lineText(number) << lineEnd;
    }
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) std::abort();
    while (zelto::platform::fileClockSeconds() < status.st_ctim.tv_sec + 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

const TaglineDirectories& directories() {
    static const TaglineDirectories made = [] {
        std::string pattern = (fs::temp_directory_path() / "zelto-tagline-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return TaglineDirectories{pattern, fs::path(pattern) / "small",
                                  fs::path(pattern) / "large"};
    }();
    static const bool written = [] {
        writeTaglineFile(made.small, 10);
        writeTaglineFile(made.large, kLargeLineCount);
        return true;
    }();
    (void)written;
    return made;
}

fs::path largeFile() {
    return directories().large / std::string(zelto::kTaglineFileName);
}

// What the picks of this process learn, kept from one pick to the next as a run keeps it.
zelto::TaglinePicker& picker() {
    static zelto::TaglinePicker kept;
    return kept;
}

// A table for each form, as a run in that form has.
zelto::ChannelTable& pickChannels(zelto::TextForm form) {
    static zelto::ChannelTable dosChannels(zelto::TextForm::Dos);
    static zelto::ChannelTable unixChannels(zelto::TextForm::Unix);
    return form == zelto::TextForm::Unix ? unixChannels : dosChannels;
}

// Sets the picker's generator so that its next draw leaves `wanted`: the state before it is found
// by running the step backwards, its low byte reached by stepping, its upper bits by seeding.
void prepareNextState(std::uint32_t wanted) {
    std::uint32_t inverse = 1;
    for (int round = 0; round < 5; ++round) inverse *= 2 - RandomSource::kMultiplier * inverse;
    const std::uint32_t before =
        ((wanted - RandomSource::kIncrement) * inverse) & RandomSource::kStateMask;
    RandomSource generator;
    while ((generator.state() & 0xFF) != (before & 0xFF)) generator.next();
    generator.seed(std::bit_cast<double>(static_cast<std::uint64_t>(before >> 8) << 32));
    picker().random = generator;
}

// The middle state draws line n / 2 + 1.
void prepareMiddleDraw() {
    prepareNextState(1u << 23);
}

// Makes the next pick count the file afresh: it forgets what it counted. (A change of the file
// would do it too, but would keep the count that follows from being reused for two seconds.)
void forgetTheCount() {
    picker().lastCount = zelto::TaglineCount();
}

double millisecondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs the tool to its end with its output thrown away.
void runTool(const std::vector<std::string>& words) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments;
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) {
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// A pick of the middle line of the folder's file, checked; `fresh` makes it count the file
// afresh.
enum class Count { Fresh, AsLearned };

void pickMiddleLine(benchmark::State& state, const zelto::DataFolder& folder, Count count) {
    if (count == Count::Fresh) forgetTheCount();
    prepareMiddleDraw();
    zelto::pickTagline(picker(), pickChannels(zelto::TextForm::Dos), folder);
    if (picker().lastDrawnLine.bytes(zelto::TextForm::Dos) != lineText(kLargeLineCount / 2 + 1)) {
        state.SkipWithError("the pick did not draw the middle line");
    }
}

// The three side by side, each at its best of the rounds so that other work on the machine
// does not decide the ratios; the tools run as processes on the same file, the pick (counting
// afresh) in this process.
void BM_PickBesideWcAndShuf(benchmark::State& state) {
    const std::string file = largeFile().string();
    fs::current_path(directories().large);
    const zelto::DataFolder folder = zelto::dataFolderAt(directories().large.string());
    runTool({"cat", file});  // the page cache holds the file for all three
    double pickMs = 1e9, wcMs = 1e9, shufMs = 1e9;
    for (auto _ : state) {
        wcMs = std::min(wcMs, millisecondsOf([&] { runTool({"wc", "-l", file}); }));
        shufMs = std::min(shufMs, millisecondsOf([&] { runTool({"shuf", "-n", "1", file}); }));
        pickMs =
            std::min(pickMs, millisecondsOf([&] { pickMiddleLine(state, folder, Count::Fresh); }));
    }
    state.counters["pick_ms"] = pickMs;
    state.counters["wc_l_ms"] = wcMs;
    state.counters["shuf_n1_ms"] = shufMs;
    state.counters["over_wc"] = pickMs / wcMs;
    state.counters["over_shuf"] = pickMs / shufMs;
    state.counters["target_over_wc"] = kMostOverWc;
    state.counters["target_over_shuf"] = kMostOverShuf;
    const std::string figures = "the pick takes " + figure(pickMs) + " ms, wc -l " + figure(wcMs) +
                                " ms, shuf -n 1 " + figure(shufMs) + " ms";
    if (pickMs > kMostOverWc * wcMs) missTarget(state, figures + ": more than 2 times wc -l");
    if (pickMs > kMostOverShuf * shufMs) {
        missTarget(state, figures + ": more than half of shuf -n 1");
    }
}
BENCHMARK(BM_PickBesideWcAndShuf)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_PickReadCalls(benchmark::State& state) {
    fs::current_path(directories().large);
    const zelto::DataFolder folder = zelto::dataFolderAt(directories().large.string());
    std::uint64_t calls = 0;
    for (auto _ : state) {
        const std::uint64_t before = zelto::testing::hostReadCalls();
        pickMiddleLine(state, folder, Count::Fresh);
        calls = zelto::testing::hostReadCalls() - before;
    }
    state.counters["read_calls"] = static_cast<double>(calls);
    state.counters["target_calls"] = kMostReadCalls;
    if (static_cast<double>(calls) > kMostReadCalls) {
        missTarget(state, "the pick makes " + std::to_string(calls) + " read calls, over 1,000");
    }
}
BENCHMARK(BM_PickReadCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each round a pick that counts, then the pick that Esc makes, timed; the slowest of these is
// held to the target.
void BM_SecondPickAfterEsc(benchmark::State& state) {
    fs::current_path(directories().large);
    const zelto::DataFolder folder = zelto::dataFolderAt(directories().large.string());
    double slowestMs = 0, totalMs = 0;
    for (auto _ : state) {
        pickMiddleLine(state, folder, Count::Fresh);
        const double ms = millisecondsOf([&] { pickMiddleLine(state, folder, Count::AsLearned); });
        slowestMs = std::max(slowestMs, ms);
        totalMs += ms;
    }
    state.counters["second_pick_ms"] = totalMs / static_cast<double>(state.iterations());
    state.counters["slowest_ms"] = slowestMs;
    state.counters["target_ms"] = kMostSecondPickMs;
    if (slowestMs >= kMostSecondPickMs) {
        missTarget(state, "a second pick took " + figure(slowestMs) + " ms, 1 ms or more");
    }
}
BENCHMARK(BM_SecondPickAfterEsc)->Iterations(10)->Unit(benchmark::kMillisecond);

// Peak resident memory of a child process that makes one pick in `directory`, counting the
// file afresh (the child starts with what this process learned).
long peakKibOfPick(const fs::path& directory) {
    forgetTheCount();
    const pid_t child = ::fork();
    if (child == 0) {
        fs::current_path(directory);
        prepareMiddleDraw();
        zelto::pickTagline(picker(), pickChannels(zelto::TextForm::Dos),
                           zelto::dataFolderAt(directory.string()));
        ::_exit(picker().lastDrawnLine.empty() ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return usage.ru_maxrss;
}

void BM_PickPeakMemory(benchmark::State& state) {
    long small = 0;
    long large = 0;
    for (auto _ : state) {
        small = peakKibOfPick(directories().small);
        large = peakKibOfPick(directories().large);
    }
    state.counters["ten_lines_KiB"] = static_cast<double>(small);
    state.counters["million_lines_KiB"] = static_cast<double>(large);
    state.counters["growth_KiB"] = static_cast<double>(large - small);
    state.counters["target_growth_KiB"] = static_cast<double>(kMostGrowthKib);
    if (large - small > kMostGrowthKib) {
        missTarget(state, "the million-line pick takes " + std::to_string(large - small) +
                              " KiB more than the ten-line one, over 1 MiB");
    }
}
BENCHMARK(BM_PickPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

// The million lines ended by LF alone, as a Unix editor writes them.
const fs::path& largeLfDirectory() {
    static const fs::path directory = [] {
        fs::path made = directories().root / "large-lf";
        writeTaglineFile(made, kLargeLineCount, "\n");
        return made;
    }();
    return directory;
}

// One pick of the middle line in the form, counting the file afresh: its milliseconds.
double millisecondsOfPickIn(benchmark::State& state, zelto::TextForm form,
                            const fs::path& directory) {
    fs::current_path(directory);
    const zelto::DataFolder folder = zelto::dataFolderAt(directory.string());
    forgetTheCount();
    prepareMiddleDraw();
    const double ms =
        millisecondsOf([&] { zelto::pickTagline(picker(), pickChannels(form), folder); });
    if (picker().lastDrawnLine.bytes(form) != lineText(kLargeLineCount / 2 + 1)) {
        state.SkipWithError("the pick did not draw the middle line");
    }
    return ms;
}

// The forms side by side, each at its best of the rounds: the DOS form on the CR LF file, the
// Unix form on the same file and on the LF file.
void BM_UnixFormBesideDosForm(benchmark::State& state) {
    using zelto::TextForm;
    const fs::path& lfDirectory = largeLfDirectory();
    runTool({"cat", largeFile().string(), (lfDirectory / std::string(zelto::kTaglineFileName))});
    double dosMs = 1e9, unixMs = 1e9, unixLfMs = 1e9;
    for (auto _ : state) {
        dosMs = std::min(dosMs, millisecondsOfPickIn(state, TextForm::Dos, directories().large));
        unixMs = std::min(unixMs, millisecondsOfPickIn(state, TextForm::Unix, directories().large));
        unixLfMs = std::min(unixLfMs, millisecondsOfPickIn(state, TextForm::Unix, lfDirectory));
    }
    state.counters["dos_ms"] = dosMs;
    state.counters["unix_ms"] = unixMs;
    state.counters["unix_lf_ms"] = unixLfMs;
    state.counters["unix_over_dos"] = unixMs / dosMs;
    state.counters["unix_lf_over_dos"] = unixLfMs / dosMs;
    state.counters["target_over_dos"] = kMostUnixOverDos;
    const std::string figures = "the DOS form takes " + figure(dosMs) + " ms, the Unix form " +
                                figure(unixMs) + " ms, on LF lines " + figure(unixLfMs) + " ms";
    if (std::max(unixMs, unixLfMs) > kMostUnixOverDos * dosMs) {
        missTarget(state, figures + ": more than 1.1 times the DOS form");
    }
}
BENCHMARK(BM_UnixFormBesideDosForm)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
