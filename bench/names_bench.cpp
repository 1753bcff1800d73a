// A whole run in a working directory of 100,000 entries, every name spelled as the host holds
// it, against the same run in a directory of ten entries (target: at most 1.2 times as long).
// Each run is the built program on a piped Enter: the data files, the tagline picks and the
// message are all opened by name in that directory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kCrowdedEntries = 100'000;
constexpr int kFewEntries = 10;
constexpr double kMostSlowdown = 1.2;

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The three data files, the message and the key file, then empty entries up to the count.
void fillWorkingDirectory(const fs::path& directory, int entries) {
    fs::create_directories(directory);
    writeFile(directory / "EDITOR.ZL", "true\r\n");
    writeFile(directory / "SIGNTURE.ZL", "A. User\r\n");
    std::string taglines;
    for (int line = 1; line <= 10; ++line) taglines += "Tagline " + std::to_string(line) + "\r\n";
    writeFile(directory / "TAGLINES.ZL", taglines);
    writeFile(directory / "msg.txt", "Hello\r\n");
    writeFile(directory / "keys", "\r");
    for (int entry = 5; entry < entries; ++entry) {
        writeFile(directory / ("entry-" + std::to_string(entry)), "");
    }
}

struct RunDirectories {
    fs::path root;
    ~RunDirectories() { fs::remove_all(root); }
};

const RunDirectories& runDirectories() {
    static const RunDirectories made = [] {
        std::string pattern = (fs::temp_directory_path() / "zelto-names-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        fillWorkingDirectory(fs::path(pattern) / "few", kFewEntries);
        fillWorkingDirectory(fs::path(pattern) / "crowded", kCrowdedEntries);
        return RunDirectories{pattern};
    }();
    return made;
}

// The environment of the run, without a data folder of its own: the working directory's files.
std::vector<char*> runEnvironment() {
    static std::vector<std::string> entries = [] {
        std::vector<std::string> kept;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!std::string(*entry).starts_with("ZELTO_HOME=")) kept.emplace_back(*entry);
        }
        return kept;
    }();
    std::vector<char*> pointers;
    for (std::string& entry : entries) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

// One whole run in the directory, the keys on standard input, the output discarded; its time.
std::chrono::steady_clock::duration timeRun(const fs::path& directory) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "keys", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = ZELTO_BINARY;
    std::vector<char*> arguments{program.data(), const_cast<char*>("msg.txt"), nullptr};
    std::vector<char*> environment = runEnvironment();
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    int status = -1;
    if (::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(),
                      environment.data()) == 0) {
        ::waitpid(child, &status, 0);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? took : std::chrono::steady_clock::duration::max();
}

// Both runs alternate, each timed at its fastest, so that other work on the machine does not
// decide the ratio.
void BM_RunInACrowdedWorkingDirectory(benchmark::State& state) {
    const RunDirectories& directories = runDirectories();
    using Duration = std::chrono::steady_clock::duration;
    Duration few = Duration::max(), crowded = Duration::max();
    for (auto _ : state) {
        few = std::min(few, timeRun(directories.root / "few"));
        crowded = std::min(crowded, timeRun(directories.root / "crowded"));
    }
    auto milliseconds = [](Duration time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };
    const double ratio = milliseconds(crowded) / milliseconds(few);
    state.counters["few_entries_ms"] = milliseconds(few);
    state.counters["crowded_ms"] = milliseconds(crowded);
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = kMostSlowdown;
    // Printed also when the target is missed, which hides the counters.
    std::printf("ten entries %.2f ms, 100,000 entries %.2f ms: %.2f times (target %.1f)\n",
                milliseconds(few), milliseconds(crowded), ratio, kMostSlowdown);
    if (few == Duration::max() || crowded == Duration::max()) {
        state.SkipWithError("a run did not end with status 0");
    } else if (ratio > kMostSlowdown) {
        state.SkipWithError("the crowded directory slows the run down too much");
    }
}
BENCHMARK(BM_RunInACrowdedWorkingDirectory)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
