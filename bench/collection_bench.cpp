// Cost of growing the tagline collection, each figure beside a plain tool on the same input in
// the same run (medians of the rounds), run as the installed program runs:
// - `zelto --add` on a tagline file of 1,000,000 lines: at most 3 times `wc -l` of the file, its
//   peak memory at most 16 MB;
// - `zelto --collect` of a 500 MB mbox of 100,000 messages: at most 10 times `grep -c` of the
//   stamp's opening over it;
// - the peak memory of `zelto --collect` at most 64 MB whatever the input: a 1 GB mbox on
//   standard input, a message of 2 million empty parts, deep nesting, and `/dev/zero`, which
//   ends within a second with its note.
// The inputs are made in a temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_targets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zelto::figure;
using zelto::missTarget;

constexpr int kTaglineLines = 1'000'000;
constexpr int kMessages = 100'000;
constexpr double kMostAddOverWc = 3.0;
constexpr double kMostCollectOverGrep = 10.0;
constexpr double kMostAddPeakMb = 16.0;
constexpr double kMostCollectPeakMb = 64.0;
constexpr double kMostZeroSeconds = 1.0;
const std::string kSquare = "\xE2\x96\xA0";
const std::string kStampOpening = " " + kSquare + " ZELTO ";

struct Inputs {
    fs::path root;
    fs::path data;  // the data folder, its tagline file rewritten as each benchmark needs
    fs::path mbox;
    ~Inputs() { fs::remove_all(root); }
};

// The 500 MB mbox: messages of about 5 KB, every tenth with a stamp of a tagline of its own.
void writeMbox(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    std::string body;
    for (int line = 0; line < 70; ++line) {
        body += "A line of the message text that says nothing in particular, number " +
                std::to_string(line) + ".\n";
    }
    for (int message = 0; message < kMessages; ++message) {
        out << "From ann@example.org Tue Dec 22 12:00:00 2026\n"
            << "From: Ann <ann@example.org>\nTo: you@example.org\nSubject: message " << message
            << "\nMessage-ID: <" << message << "@example.org>\nMIME-Version: 1.0\n"
            << "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
            << body;
        if (message % 10 == 0) {
            out << "\n-- \nAnn\n---\n"
                << kStampOpening << "2.0 " << kSquare << " Tagline of message " << message << "\n";
        }
        out << "\n";
    }
}

Inputs& inputs() {
    static Inputs made = [] {
        Inputs in;
        char pattern[] = "/tmp/zelto-collection-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        in.root = pattern;
        in.data = in.root / "data";
        fs::create_directories(in.data);
        in.mbox = in.root / "mbox";
        writeMbox(in.mbox);
        return in;
    }();
    return made;
}

fs::path taglineFile() {
    return inputs().data / "TAGLINES.ZL";
}

void writeTaglineFile(int lines) {
    std::ofstream out(taglineFile(), std::ios::binary | std::ios::trunc);
    for (int line = 1; line <= lines; ++line) {
        out << "Tagline number " << line << " of the large collection, kept here\n";
    }
}

struct Ended {
    double milliseconds = 0;
    double peakMb = 0;
    int status = -1;
};

// Runs the program to its end, its output thrown away, standard input from `input` (a path, or
// a descriptor when `inputDescriptor` is given): how long it took and its peak memory.
Ended runProgram(const std::vector<std::string>& words, const std::string& input = "/dev/null",
                 int inputDescriptor = -1, const std::string& output = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputDescriptor >= 0) {
        posix_spawn_file_actions_adddup2(&actions, inputDescriptor, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment = {"ZELTO_HOME=" + inputs().data.string(),
                                            "ZELTO_TEXT=unix", "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> arguments;
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), envp.data()) !=
        0) {
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Ended ended;
    ended.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ended.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_AddBesideWc(benchmark::State& state) {
    writeTaglineFile(kTaglineLines);
    const std::string file = taglineFile().string();
    runProgram({"cat", file});  // the page cache holds it for both
    std::vector<double> addMs, wcMs;
    double peakMb = 0;
    int round = 0;
    for (auto _ : state) {
        wcMs.push_back(runProgram({"wc", "-l", file}).milliseconds);
        const Ended add = runProgram(
            {ZELTO_BINARY, "--add", "A new tagline of round " + std::to_string(++round)});
        if (add.status != 0) state.SkipWithError("--add failed");
        addMs.push_back(add.milliseconds);
        peakMb = std::max(peakMb, add.peakMb);
    }
    const double add = median(addMs), wc = median(wcMs);
    state.counters["add_ms"] = add;
    state.counters["wc_l_ms"] = wc;
    state.counters["over_wc"] = add / wc;
    state.counters["peak_mb"] = peakMb;
    const std::string figures = "--add takes " + figure(add) + " ms, wc -l " + figure(wc) +
                                " ms, its peak memory " + figure(peakMb) + " MB";
    if (add > kMostAddOverWc * wc) missTarget(state, figures + ": more than 3 times wc -l");
    if (peakMb > kMostAddPeakMb) missTarget(state, figures + ": over 16 MB");
}
BENCHMARK(BM_AddBesideWc)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_CollectBesideGrep(benchmark::State& state) {
    const std::string mbox = inputs().mbox.string();
    runProgram({"cat", mbox});
    std::vector<double> collectMs, grepMs;
    double peakMb = 0;
    for (auto _ : state) {
        writeTaglineFile(0);
        // Into a file: GNU grep stops at the first match when its output is /dev/null.
        const Ended grep = runProgram({"grep", "-c", "^" + kStampOpening, mbox}, "/dev/null", -1,
                                      (inputs().root / "grep.out").string());
        if (grep.status != 0) state.SkipWithError("grep -c failed");
        grepMs.push_back(grep.milliseconds);
        const Ended collect = runProgram({ZELTO_BINARY, "--collect", mbox});
        if (collect.status != 0) state.SkipWithError("--collect failed");
        collectMs.push_back(collect.milliseconds);
        peakMb = std::max(peakMb, collect.peakMb);
    }
    const double collect = median(collectMs), grep = median(grepMs);
    state.counters["collect_ms"] = collect;
    state.counters["grep_c_ms"] = grep;
    state.counters["over_grep"] = collect / grep;
    state.counters["peak_mb"] = peakMb;
    const std::string figures = "--collect takes " + figure(collect) + " ms, grep -c " +
                                figure(grep) + " ms, its peak memory " + figure(peakMb) + " MB";
    if (collect > kMostCollectOverGrep * grep) {
        missTarget(state, figures + ": more than 10 times grep -c");
    }
    if (peakMb > kMostCollectPeakMb) missTarget(state, figures + ": over 64 MB");
}
BENCHMARK(BM_CollectBesideGrep)->Iterations(3)->Unit(benchmark::kMillisecond);

// The mbox twice over a pipe: a gigabyte on standard input.
Ended collectFromPipeOfMboxTwice() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string mbox = inputs().mbox.string();
    std::vector<char*> arguments = {const_cast<char*>("cat"), const_cast<char*>(mbox.c_str()),
                                    const_cast<char*>(mbox.c_str()), nullptr};
    pid_t cat = 0;
    if (::posix_spawnp(&cat, "cat", &actions, nullptr, arguments.data(), environ) != 0) {
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    const Ended ended = runProgram({ZELTO_BINARY, "--collect"}, "", pipeEnds[0]);
    ::close(pipeEnds[0]);
    ::waitpid(cat, nullptr, 0);
    return ended;
}

void writeText(const fs::path& path, const std::string& head, const std::string& repeated,
               std::size_t times, const std::string& tail) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    for (std::size_t time = 0; time < times; ++time) out << repeated;
    out << tail;
}

void BM_CollectPeakMemory(benchmark::State& state) {
    const fs::path parts = inputs().root / "parts.eml";
    const std::string header = "From: a@example.org\nMIME-Version: 1.0\n";
    writeText(parts, header + "Content-Type: multipart/mixed; boundary=b\n\n", "--b\n\n", 2'000'000,
              "--b--\n" + kStampOpening + "2.0 " + kSquare + " x\n");
    const fs::path nested = inputs().root / "nested.eml";
    writeText(nested, header + "Content-Type: multipart/mixed; boundary=b\n\n",
              "--b\nContent-Type: multipart/mixed; boundary=b\n\n", 300'000,
              kStampOpening + "2.0 " + kSquare + " deep\n");
    // The largest message that is read, not skipped: just under 16 MiB of text and its stamp.
    const fs::path largest = inputs().root / "largest.eml";
    writeText(largest, header + "Content-Type: text/plain; charset=utf-8\n\n",
              std::string(71, 'x') + "\n", 232'000, kStampOpening + "2.0 " + kSquare + " big\n");
    double worstMb = 0;
    double zeroSeconds = 0;
    std::string worstInput;
    for (auto _ : state) {
        writeTaglineFile(0);
        const std::vector<std::pair<std::string, Ended>> runs = {
            {"1 GB mbox on standard input", collectFromPipeOfMboxTwice()},
            {"2 million empty parts", runProgram({ZELTO_BINARY, "--collect", parts.string()})},
            {"deep nesting", runProgram({ZELTO_BINARY, "--collect", nested.string()})},
            {"a message of almost 16 MiB",
             runProgram({ZELTO_BINARY, "--collect", largest.string()})},
            {"/dev/zero", runProgram({ZELTO_BINARY, "--collect", "/dev/zero"})},
        };
        for (const auto& [input, ended] : runs) {
            if (ended.status != 0) state.SkipWithError(("--collect failed on " + input).c_str());
            if (ended.peakMb > worstMb) {
                worstMb = ended.peakMb;
                worstInput = input;
            }
        }
        zeroSeconds = runs.back().second.milliseconds / 1000.0;
    }
    state.counters["worst_peak_mb"] = worstMb;
    state.counters["dev_zero_s"] = zeroSeconds;
    if (worstMb > kMostCollectPeakMb) {
        missTarget(state, "--collect of " + worstInput + " peaks at " + figure(worstMb) +
                              " MB: over 64 MB");
    }
    if (zeroSeconds > kMostZeroSeconds) {
        missTarget(state, "--collect /dev/zero took " + figure(zeroSeconds) + " s: over 1 s");
    }
}
BENCHMARK(BM_CollectPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
