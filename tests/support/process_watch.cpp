/*
 * Answers questions about a running process by parsing the text files the kernel keeps for it
 * under /proc. Each call reads afresh and keeps nothing, so an answer describes one moment and may
 * be outdated by the next line. Callers therefore repeat the questions inside a waiting loop,
 * either the terminal's, which also reads output, or waitWithoutReading, which leaves the output
 * alone.
 */
#include "support/process_watch.h"

#include <sys/syscall.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/zelto_process.h"

namespace zelto::testing {

pid_t childOf(pid_t parent) {
    std::string path =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::string children = readFile(path);
    // The list is separated by blanks and stol stops at the first one: "812 815 " gives 812.
    return children.empty() ? -1 : static_cast<pid_t>(std::stol(children));
}

namespace {

std::vector<pid_t> childrenOf(pid_t parent) {
    std::istringstream children(readFile("/proc/" + std::to_string(parent) + "/task/" +
                                         std::to_string(parent) + "/children"));
    std::vector<pid_t> found;
    for (pid_t child; children >> child;) found.push_back(child);
    return found;
}

// The kernel keeps at most 15 characters of a command name, so a longer name passed to
// descendantNamed finds nothing.
std::string commandName(pid_t process) {
    std::string name = readFile("/proc/" + std::to_string(process) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

}  // namespace

// Searches depth first and tests a process before its children, so a wrapper bearing the wanted
// name hides a process below it. The -1 of a terminal not yet started passes straight through.
pid_t descendantNamed(pid_t process, const std::string& name) {
    if (process <= 0) return -1;
    if (commandName(process) == name) return process;
    for (pid_t child : childrenOf(process)) {
        pid_t found = descendantNamed(child, name);
        if (found > 0) return found;
    }
    return -1;
}

char processState(pid_t process) {
    std::string stat = readFile("/proc/" + std::to_string(process) + "/stat");
    // "pid (command) S ...": the command may hold blanks and parentheses.
    std::size_t close = stat.rfind(')');
    // In "812 (a) b) S 1" the last parenthesis is the one after b, and the letter stands two
    // places further on. The length check covers an empty or cut-off text.
    if (close == std::string::npos || close + 2 >= stat.size()) return '?';
    return stat[close + 2];
}

namespace {

// Whether the signal's bit is set in any of the masks of /proc/PID/status with those names.
bool signalInMask(pid_t process, int number, std::initializer_list<std::string_view> names) {
    std::istringstream status(readFile("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(status, line);) {
        for (std::string_view name : names) {
            // A line counts only when it begins with the name and has something after it for
            // stoull to read.
            if (line.rfind(name, 0) != 0 || line.size() <= name.size()) continue;
            unsigned long long mask = std::stoull(line.substr(name.size()), nullptr, 16);
            // Signal n has bit n - 1: SIGINT is 2, so a mask of 2 holds it and a mask of 1 does
            // not.
            if ((mask >> (number - 1)) & 1u) return true;
        }
    }
    return false;
}

}  // namespace

bool catchesSignal(pid_t process, int number) {
    return signalInMask(process, number, {"SigCgt:"});
}

bool signalPending(pid_t process, int number) {
    // SigPnd covers signals sent to the one thread, ShdPnd those sent to the whole process, as
    // kill does.
    return signalInMask(process, number, {"SigPnd:", "ShdPnd:"});
}

long blockedCall(pid_t process) {
    std::istringstream call(readFile("/proc/" + std::to_string(process) + "/syscall"));
    long number = -1;
    // A failed extraction stores 0, which is a valid call number, so the stream's state decides
    // and not the number.
    return call >> number ? number : -1;
}

bool hasOpen(pid_t process, const std::string& path) {
    std::error_code error;
    std::filesystem::directory_iterator descriptors("/proc/" + std::to_string(process) + "/fd",
                                                    error);
    if (error) return false;
    for (const auto& descriptor : descriptors) {
        // The comparison is with the link's text, so path must be the absolute path as the kernel
        // shows it.
        if (std::filesystem::read_symlink(descriptor.path(), error) == path) return true;
    }
    return false;
}

// /proc/PID/syscall holds the number of the call a blocked process is in and its arguments in
// hexadecimal, or "running".
InputWait inputWaitOf(pid_t process) {
    std::istringstream call(readFile("/proc/" + std::to_string(process) + "/syscall"));
    long number = -1;
    if (!(call >> number)) return InputWait::None;
    unsigned long long arguments[6] = {};
    for (auto& argument : arguments) call >> std::hex >> argument;
    auto limited = [](bool limit) {
        return limit ? InputWait::WithLimit : InputWait::WithoutLimit;
    };
    switch (number) {
        case SYS_poll:
            if (arguments[1] == 0) return InputWait::None;
            // The time-out is a signed int shown as an unsigned register: 0xffffffff becomes -1
            // again through the cast, meaning no limit.
            return limited(static_cast<int>(arguments[2]) >= 0);
        case SYS_ppoll:
            if (arguments[1] == 0) return InputWait::None;
            // Here the limit is a pointer to a time, and null means none; for select and pselect6
            // it is the fifth argument.
            return limited(arguments[2] != 0);
        case SYS_select:
        case SYS_pselect6:
            return limited(arguments[4] != 0);
        default:
            return InputWait::None;
    }
}

bool waitWithoutReading(const std::function<bool()>& condition, int timeoutMs) {
    constexpr int kStepMs = 5;
    // Only the sleeps are counted, so slow conditions stretch the wait beyond timeoutMs. The
    // default of 5000 gives 1000 looks and a last one after the loop.
    for (int waited = 0; waited < timeoutMs; waited += kStepMs) {
        if (condition()) return true;
        timespec step{0, kStepMs * 1'000'000L};
        ::nanosleep(&step, nullptr);
    }
    return condition();
}

}  // namespace zelto::testing
