// Cost of one tagline pick on a large file: its peak memory against a ten-line file (target:
// within 1 MiB of it), and its time against reading the file one and a half times through
// 512-byte reads (target: at most 1.3 times as long).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tagline/picker.h"
#include "tagline/random_source.h"

namespace {

namespace fs = std::filesystem;
using zelto::RandomSource;

constexpr int kLargeLineCount = 1'000'000;
// 48 characters and CR LF: 50 bytes a line, 50 MB in all.
constexpr int kLineLength = 48;
constexpr long kMostGrowthKib = 1024;
constexpr double kMostOverReading = 1.3;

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

void writeTaglineFile(const fs::path& directory, int lineCount) {
    fs::create_directories(directory);
    std::ofstream out(directory / std::string(zelto::kTaglineFileName), std::ios::binary);
    for (int number = 1; number <= lineCount; ++number) out << lineText(number) << "\r\n";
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

// Sets the run's generator so that its next draw leaves `wanted`: the state before it is found
// by running the step backwards, its low byte reached by stepping, its upper bits by seeding.
void prepareNextState(std::uint32_t wanted) {
    std::uint32_t inverse = 1;
    for (int round = 0; round < 5; ++round) inverse *= 2 - RandomSource::kMultiplier * inverse;
    const std::uint32_t before =
        ((wanted - RandomSource::kIncrement) * inverse) & RandomSource::kStateMask;
    RandomSource generator;
    while ((generator.state() & 0xFF) != (before & 0xFF)) generator.next();
    generator.seed(std::bit_cast<double>(static_cast<std::uint64_t>(before >> 8) << 32));
    zelto::randomSource() = generator;
}

// The middle state draws line n / 2 + 1, so the pick reads the file one and a half times.
void prepareMiddleDraw() {
    prepareNextState(1u << 23);
}

// Peak resident memory of a child process that makes one pick in `directory`.
long peakKibOfPick(const fs::path& directory) {
    const pid_t child = ::fork();
    if (child == 0) {
        fs::current_path(directory);
        prepareMiddleDraw();
        zelto::pickTagline();
        ::_exit(zelto::lastDrawnLine.empty() ? 1 : 0);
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
    state.counters["within_1_MiB"] = large - small <= kMostGrowthKib ? 1 : 0;
    if (large - small > kMostGrowthKib) {
        const std::string miss = "the million-line pick takes " + std::to_string(large - small) +
                                 " KiB more than the ten-line one, over 1 MiB";
        state.SkipWithError(miss.c_str());
    }
}
BENCHMARK(BM_PickPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads the file through 512-byte reads until `limit` bytes have come.
void readThrough(const fs::path& file, std::uintmax_t limit) {
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    char buffer[512];
    std::uintmax_t total = 0;
    ssize_t count = 0;
    while (total < limit && (count = ::read(descriptor, buffer, sizeof buffer)) > 0) {
        benchmark::DoNotOptimize(buffer);
        total += static_cast<std::uintmax_t>(count);
    }
    ::close(descriptor);
}

void BM_PickAgainstReadingOneAndAHalfTimes(benchmark::State& state) {
    const fs::path file = directories().large / std::string(zelto::kTaglineFileName);
    const std::uintmax_t size = fs::file_size(file);
    fs::current_path(directories().large);
    double pickSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        readSeconds += secondsOf([&] {
            readThrough(file, size);
            readThrough(file, size / 2);
        });
        prepareMiddleDraw();
        pickSeconds += secondsOf([] { zelto::pickTagline(); });
    }
    if (zelto::lastDrawnLine != lineText(kLargeLineCount / 2 + 1)) {
        state.SkipWithError("the pick did not draw the middle line");
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["pick_ms"] = 1000 * pickSeconds / iterations;
    state.counters["read_1.5_ms"] = 1000 * readSeconds / iterations;
    state.counters["ratio"] = pickSeconds / readSeconds;
    state.counters["within_1.3"] = pickSeconds <= kMostOverReading * readSeconds ? 1 : 0;
    if (pickSeconds > kMostOverReading * readSeconds) {
        const std::string miss = "the pick takes " + std::to_string(pickSeconds / readSeconds) +
                                 " times reading the file 1.5 times, more than 1.3";
        state.SkipWithError(miss.c_str());
    }
}
BENCHMARK(BM_PickAgainstReadingOneAndAHalfTimes)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
