// Reading the data files: how often the host is asked for data (once per block, and once for
// the end), and what counting lines costs beside reading the same blocks and finding each CR
// with memchr (target: the count pass at most 1.5 times as long).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_targets.h"
#include "files/data_folder.h"
#include "files/file_channels.h"
#include "files/line_table.h"
#include "files/text_input_file.h"
#include "platform/file_services.h"
#include "support/read_calls.h"

namespace zelto {
namespace {

constexpr std::size_t kMillion = 1000000;
constexpr std::size_t kFiftyMegabytes = 50u * 1000 * 1000;
constexpr double kMostOverMemchr = 1.5;

// Made on first use, removed when the program ends.
struct BenchDirectory {
    BenchDirectory() {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("zelto-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& benchDirectory() {
    static const BenchDirectory directory;
    return directory.path;
}

std::string writeBenchFile(const std::string& name, const std::string& bytes) {
    std::string path = (benchDirectory() / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return path;
}

// A million short numbered lines.
const std::string& millionLineFile() {
    static const std::string path = [] {
        std::string bytes;
        for (std::size_t line = 0; line < kMillion; ++line) {
            bytes += "tagline " + std::to_string(line) + "\r\n";
        }
        return writeBenchFile("MILLION.ZL", bytes);
    }();
    return path;
}

// 50 MB of lines from 20 to 99 characters, the lengths taglines and signatures have.
const std::string& fiftyMegabyteFile() {
    static const std::string path = [] {
        std::string bytes;
        bytes.reserve(kFiftyMegabytes + 128);
        for (std::size_t line = 0; bytes.size() < kFiftyMegabytes; ++line) {
            std::size_t length = 20 + line * 37 % 80;
            for (std::size_t column = 0; column < length; ++column) {
                bytes += static_cast<char>('a' + (line + column) % 26);
            }
            bytes += "\r\n";
        }
        return writeBenchFile("FIFTY.ZL", bytes);
    }();
    return path;
}

enum class LineUse { Read, Skip, Count };

// Counting lines the way a count pass does: the end test before each line, or all of them in
// the one call that notes where they start.
std::size_t countLines(const std::string& path, LineUse use) {
    ChannelTable channels(TextForm::Dos);
    const DataFolder folder = dataFolderAt(std::filesystem::path(path).parent_path().string());
    TextInputFile::open(channels, path, kTaglineChannel, folder);
    std::size_t lines = 0;
    if (use == LineUse::Count) {
        LineTable starts;
        lines = TextInputFile::countLines(channels, kTaglineChannel, starts);
    }
    while (use != LineUse::Count && !TextInputFile::atEnd(channels, kTaglineChannel)) {
        if (use == LineUse::Read) {
            benchmark::DoNotOptimize(TextInputFile::readLine(channels, kTaglineChannel));
        } else {
            TextInputFile::skipLine(channels, kTaglineChannel);
        }
        ++lines;
    }
    TextInputFile::close(channels, kTaglineChannel);
    return lines;
}

// The floor: the reader's blocks, each searched for every CR by memchr.
std::size_t findEveryCrWithMemchr(const std::string& path) {
    static ReadBlock block;
    platform::OpenResult opened = platform::openForReading(path);
    std::size_t crs = 0;
    for (;;) {
        platform::TransferResult got =
            platform::readFile(opened.descriptor, block.bytes, sizeof block.bytes);
        if (got.count == 0) break;
        const char* end = block.bytes + got.count;
        for (const void* at = block.bytes;
             (at = std::memchr(at, '\r', end - static_cast<const char*>(at))) != nullptr;
             at = static_cast<const char*>(at) + 1) {
            ++crs;
        }
    }
    platform::closeFile(opened.descriptor);
    return crs;
}

void BM_ReadCallsForAMillionLines(benchmark::State& state) {
    const std::string& path = millionLineFile();
    std::uint64_t size = std::filesystem::file_size(path);
    std::uint64_t calls = 0;
    for (auto _ : state) {
        std::uint64_t before = testing::hostReadCalls();
        if (countLines(path, LineUse::Read) != kMillion) state.SkipWithError("wrong line count");
        calls = testing::hostReadCalls() - before;
    }
    // One call per block, and the one that finds the end.
    const std::uint64_t expected = (size + kReadBlockSize - 1) / kReadBlockSize + 1;
    state.counters["read_calls"] = static_cast<double>(calls);
    state.counters["expected_calls"] = static_cast<double>(expected);
    if (calls != expected) {
        missTarget(state, std::to_string(calls) + " read calls where one per block and one for " +
                              "the end are " + std::to_string(expected));
    }
}
BENCHMARK(BM_ReadCallsForAMillionLines)->Unit(benchmark::kMillisecond);

// All in one run, alternating, each timed at its fastest so that other work on the machine
// does not decide the ratio: the floor (blocks and memchr), counting lines with the line read
// (each line a new text), with the line skip, and with the count pass's one call.
void BM_CountLinesAgainstMemchr(benchmark::State& state) {
    const std::string& path = fiftyMegabyteFile();
    findEveryCrWithMemchr(path);  // all of them measure a file in the page cache
    using Clock = std::chrono::steady_clock;
    Clock::duration floor = Clock::duration::max();
    Clock::duration lineReading = floor, lineSkipping = floor, counting = floor;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(findEveryCrWithMemchr(path));
        auto found = Clock::now();
        benchmark::DoNotOptimize(countLines(path, LineUse::Read));
        auto read = Clock::now();
        benchmark::DoNotOptimize(countLines(path, LineUse::Skip));
        auto skipped = Clock::now();
        benchmark::DoNotOptimize(countLines(path, LineUse::Count));
        auto counted = Clock::now();
        floor = std::min(floor, found - start);
        lineReading = std::min(lineReading, read - found);
        lineSkipping = std::min(lineSkipping, skipped - read);
        counting = std::min(counting, counted - skipped);
    }
    auto milliseconds = [](Clock::duration time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };
    state.counters["memchr_ms"] = milliseconds(floor);
    state.counters["read_lines_ms"] = milliseconds(lineReading);
    state.counters["skip_lines_ms"] = milliseconds(lineSkipping);
    state.counters["count_ms"] = milliseconds(counting);
    state.counters["count_ratio"] = milliseconds(counting) / milliseconds(floor);
    state.counters["target_ratio"] = kMostOverMemchr;
    if (milliseconds(counting) > kMostOverMemchr * milliseconds(floor)) {
        missTarget(state, "the count pass takes " + figure(milliseconds(counting)) + " ms, " +
                              figure(milliseconds(counting) / milliseconds(floor)) +
                              " times the memchr floor of " + figure(milliseconds(floor)) +
                              " ms, more than 1.5");
    }
}
BENCHMARK(BM_CountLinesAgainstMemchr)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zelto
