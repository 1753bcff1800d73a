// Timing whole programs side by side: each started with posix_spawn, its standard input from a
// file and its output discarded, timed from the start to its end (or by the processor time it
// used, which the machine's other work does not lengthen); the median of many runs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace zelto {

struct ProgramRun {
    std::vector<std::string> command;      // the program's path first
    std::string directory;                 // its working directory; empty for this one's
    std::string input = "/dev/null";       // its standard input, a path below the directory
    std::vector<std::string> environment;  // entries beside this process's own
};

inline ProgramRun commandRun(std::vector<std::string> command) {
    ProgramRun run;
    run.command = std::move(command);
    return run;
}

enum class Timed { Elapsed, Processor };

// The run's time in milliseconds; negative when it could not start or did not end with status 0.
inline double timeProgram(const ProgramRun& run, Timed timed) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    entries.insert(entries.end(), run.environment.begin(), run.environment.end());
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> held;
        for (std::string& text : texts) held.push_back(text.data());
        held.push_back(nullptr);
        return held;
    };
    std::vector<std::string> command = run.command;
    std::vector<char*> arguments = pointers(command);
    std::vector<char*> environment = pointers(entries);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!run.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, run.directory.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, run.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    int status = -1;
    rusage used{};
    if (::posix_spawn(&child, command[0].c_str(), &actions, nullptr, arguments.data(),
                      environment.data()) == 0) {
        ::wait4(child, &status, 0, &used);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) return -1;
    auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000.0 +
               static_cast<double>(time.tv_usec) / 1000.0;
    };
    if (timed == Timed::Processor) return milliseconds(used.ru_utime) + milliseconds(used.ru_stime);
    return std::chrono::duration<double, std::milli>(took).count();
}

inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// The median times of the runs, taken in turn round after round (every other round in the
// reverse order), so that other work on the machine and what one run leaves warm for the next
// fall on them alike; nothing when any run failed.
inline std::vector<double> medianTimes(const std::vector<ProgramRun>& runs, int rounds,
                                       Timed timed = Timed::Elapsed) {
    std::vector<std::vector<double>> times(runs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t step = 0; step < runs.size(); ++step) {
            const std::size_t index = round % 2 == 0 ? step : runs.size() - 1 - step;
            const double took = timeProgram(runs[index], timed);
            if (took < 0) return {};
            times[index].push_back(took);
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& each : times) medians.push_back(median(each));
    return medians;
}

}  // namespace zelto
