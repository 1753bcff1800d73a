// Reading the data files: how often the host is asked for data, and what counting lines costs
// beyond the bare 512-byte reads underneath it. Targets: one read call per 512 bytes and one
// that finds the end; counting lines with the line skip (what a count pass does) at most 1.25
// times as long as reading the file through 512-byte reads that do nothing else. Counting them
// with the line read is shown beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/text_input_file.h"
#include "platform/file_services.h"

namespace zelto {
namespace {

constexpr std::size_t kMillion = 1000000;
constexpr std::size_t kFiftyMegabytes = 50u * 1000 * 1000;
constexpr double kMostOverBareReads = 1.25;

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

enum class LineUse { Read, Skip };

// Counting lines the way a count pass does: the end test before each line.
std::size_t countLines(const std::string& path, LineUse use) {
    TextInputFile::open(path, kTaglineChannel);
    std::size_t lines = 0;
    while (!TextInputFile::atEnd(kTaglineChannel)) {
        if (use == LineUse::Read) {
            benchmark::DoNotOptimize(TextInputFile::readLine(kTaglineChannel));
        } else {
            TextInputFile::skipLine(kTaglineChannel);
        }
        ++lines;
    }
    TextInputFile::close(kTaglineChannel);
    return lines;
}

std::size_t readThrough512ByteReads(const std::string& path) {
    platform::OpenResult opened = platform::openForReading(path);
    char buffer[512];
    std::size_t total = 0;
    for (;;) {
        platform::TransferResult got = platform::readFile(opened.descriptor, buffer, sizeof buffer);
        if (got.count == 0) break;
        benchmark::DoNotOptimize(buffer);
        total += got.count;
    }
    platform::closeFile(opened.descriptor);
    return total;
}

void BM_ReadCallsForAMillionLines(benchmark::State& state) {
    const std::string& path = millionLineFile();
    std::uint64_t size = std::filesystem::file_size(path);
    std::uint64_t calls = 0;
    for (auto _ : state) {
        std::uint64_t before = platform::fileReadCalls();
        if (countLines(path, LineUse::Read) != kMillion) state.SkipWithError("wrong line count");
        calls = platform::fileReadCalls() - before;
    }
    // One call per 512 bytes, and the one that finds the end.
    const std::uint64_t expected = (size + 511) / 512 + 1;
    state.counters["read_calls"] = static_cast<double>(calls);
    state.counters["expected_calls"] = static_cast<double>(expected);
    if (calls != expected) {
        const std::string miss = std::to_string(calls) + " read calls where one per 512 bytes is " +
                                 std::to_string(expected);
        state.SkipWithError(miss.c_str());
    }
}
BENCHMARK(BM_ReadCallsForAMillionLines)->Unit(benchmark::kMillisecond);

// All three in one run, alternating, each timed at its fastest so that other work on the
// machine does not decide the ratio: the bare reads, counting lines with the line read (each
// line a new text) and counting them with the line skip (what a count pass needs).
void BM_CountLinesAgainstBareReads(benchmark::State& state) {
    const std::string& path = fiftyMegabyteFile();
    readThrough512ByteReads(path);  // all three measure a file in the page cache
    using Clock = std::chrono::steady_clock;
    Clock::duration reading = Clock::duration::max();
    Clock::duration lineReading = reading, lineSkipping = reading;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(readThrough512ByteReads(path));
        auto bare = Clock::now();
        benchmark::DoNotOptimize(countLines(path, LineUse::Read));
        auto read = Clock::now();
        benchmark::DoNotOptimize(countLines(path, LineUse::Skip));
        auto skipped = Clock::now();
        reading = std::min(reading, bare - start);
        lineReading = std::min(lineReading, read - bare);
        lineSkipping = std::min(lineSkipping, skipped - read);
    }
    auto milliseconds = [](Clock::duration time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };
    state.counters["bare_reads_ms"] = milliseconds(reading);
    state.counters["read_lines_ms"] = milliseconds(lineReading);
    state.counters["skip_lines_ms"] = milliseconds(lineSkipping);
    state.counters["read_ratio"] = milliseconds(lineReading) / milliseconds(reading);
    const double skipRatio = milliseconds(lineSkipping) / milliseconds(reading);
    state.counters["skip_ratio"] = skipRatio;
    if (skipRatio > kMostOverBareReads) {
        const std::string miss = "counting lines takes " + std::to_string(skipRatio) +
                                 " times the bare reads, more than 1.25";
        state.SkipWithError(miss.c_str());
    }
}
BENCHMARK(BM_CountLinesAgainstBareReads)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zelto
