/*
 * Starts the built program as a child with pipes for its standard input and output, and returns
 * what it wrote with its exit status. The command line and environment are built first as plain
 * strings, ready for exec. One poll loop then writes a piece of input, pauses until it is read and
 * some time has passed, and gathers output meanwhile, until the output ends or a wait runs out.
 * Small helpers make temporary directories and carry whole files as exact bytes.
 */
#include "support/zelto_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zelto::testing {
namespace {

std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// exec; the null tells exec where to stop.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

int exitStatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<std::string> commandOf(const RunOptions& options) {
    std::vector<std::string> command = options.prefix;
    command.emplace_back(ZELTO_BINARY);
    command.insert(command.end(), options.arguments.begin(), options.arguments.end());
    return command;
}

std::vector<std::string> environmentOf(const RunOptions& options) {
    // A name the options set also counts as removed, so the inherited value cannot stand beside
    // it. With ZELTO_HOME=/x in options.environment, the inherited entry and the default
    // ZELTO_HOME=. both stay out and only /x is left.
    std::vector<std::string> removed = options.unset;
    for (const auto& entry : options.environment) removed.push_back(nameOf(entry));
    auto isRemoved = [&](const std::string& name) {
        return std::find(removed.begin(), removed.end(), name) != removed.end();
    };
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        // A run never takes the data files of whoever runs the tests, unless the test says so:
        // the data folder is the run's working directory (ZELTO_HOME=.), and XDG_CONFIG_HOME
        // holds nothing.
        if (!isRemoved(nameOf(text)) && nameOf(text) != "ZELTO_HOME" &&
            nameOf(text) != "XDG_CONFIG_HOME") {
            result.push_back(text);
        }
    }
    if (!isRemoved("ZELTO_HOME")) result.push_back("ZELTO_HOME=.");
    if (!isRemoved("XDG_CONFIG_HOME")) result.push_back("XDG_CONFIG_HOME=/nonexistent/zelto-tests");
    result.insert(result.end(), options.environment.begin(), options.environment.end());
    return result;
}

PipedRun runPiped(const RunOptions& options) {
    RunOptions inForm = options;
    bool chosen = false;
    for (const auto& entry : options.environment) chosen = chosen || nameOf(entry) == "ZELTO_TEXT";
    for (const auto& name : options.unset) chosen = chosen || name == "ZELTO_TEXT";
    if (!chosen) inForm.environment.emplace_back("ZELTO_TEXT=dos");
    // Close-on-exec keeps the child from holding the write end of its own input, which would hide
    // the end of that input from it. The copies dup2 puts on 0 and 1 lack the flag and stay open.
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> command = commandOf(inForm);
    std::vector<std::string> environment = environmentOf(inForm);
    auto argv = pointersTo(command);
    auto envp = pointersTo(environment);
    pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        ::dup2(input[0], 0);
        ::dup2(output[1], 1);
        if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    // Feed the input while collecting the output, so that neither pipe can fill up and stall.
    PipedRun run;
    std::deque<std::string> pieces(options.inputAfterPauses.begin(),
                                   options.inputAfterPauses.end());
    std::string feeding = options.input;
    std::size_t fed = 0;
    bool inputOpen = true;
    bool pausing = false;  // waiting for the run to read what it was given, then for the pause
    std::chrono::steady_clock::time_point pauseEnd;
    if (feeding.empty() && pieces.empty()) {
        ::close(input[1]);
        inputOpen = false;
    }
    ::signal(SIGPIPE, SIG_IGN);
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        // Started anew on each pass, so without a time limit this bounds a silence and not the
        // whole run.
        int timeout = 30000;
        if (pausing) {
            int unread = 0;
            ::ioctl(input[1], FIONREAD, &unread);
            const auto now = std::chrono::steady_clock::now();
            // Bytes still wait in the pipe, so the pause is pushed back and the pipe looked at
            // again in 5 ms.
            if (unread > 0) {
                pauseEnd = now + std::chrono::milliseconds(kInputPauseMilliseconds);
                timeout = 5;
            } else if (now >= pauseEnd) {
                pausing = false;
                feeding = pieces.front();
                pieces.pop_front();
                fed = 0;
            } else {
                // Rounded up: 0.4 ms left gives 1, where 0 would make the loop spin.
                timeout = static_cast<int>(
                    std::chrono::ceil<std::chrono::milliseconds>(pauseEnd - now).count());
            }
        }
        if (options.timeLimit) {
            const auto left =
                *options.timeLimit - std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - started);
            // With 1200 ms left, 30000 becomes 1200; a limit passed 5 ms ago gives 0, since poll
            // takes a negative timeout as endless.
            timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, timeout));
        }
        const bool writing = inputOpen && !pausing;
        // poll skips a negative descriptor, so the input is watched only while there is something
        // to write.
        pollfd watched[2] = {{output[0], POLLIN, 0}, {writing ? input[1] : -1, POLLOUT, 0}};
        const int ready = ::poll(watched, 2, timeout);
        const bool pastTimeLimit =
            options.timeLimit && std::chrono::steady_clock::now() - started >= *options.timeLimit;
        // Here the timeout is the pause's own tick, not a hung run.
        if (ready == 0 && pausing && !pastTimeLimit) continue;
        if (ready <= 0) {
            ::kill(child, SIGKILL);  // a run that hangs fails its test rather than the suite
            run.killedAtTimeLimit = options.timeLimit.has_value() && ready == 0;
            break;
        }
        if (watched[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            ssize_t wrote = ::write(input[1], feeding.data() + fed, feeding.size() - fed);
            if (wrote > 0) fed += static_cast<std::size_t>(wrote);
            // A short write leaves fed below the size, and the next pass goes on from there. An
            // empty options.input with later pieces writes nothing and goes straight to the first
            // pause.
            if (wrote >= 0 && fed == feeding.size() && !pieces.empty()) {
                pausing = true;
                pauseEnd = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(kInputPauseMilliseconds);
            } else if (wrote < 0 || fed == feeding.size()) {
                ::close(input[1]);
                inputOpen = false;
            }
        }
        if (watched[0].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            ssize_t got = ::read(output[0], buffer, sizeof buffer);
            // The end of the output, not the exit of the child, ends the loop.
            if (got <= 0) break;
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Closed before waitpid: a run that has shut its output but still reads would otherwise never
    // meet the end of its input, and both would wait for ever.
    if (inputOpen) ::close(input[1]);
    ::close(output[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = exitStatusOf(status);
    return run;
}

std::string makeTemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zelto-test-XXXXXX";
    // mkdtemp writes the name over the X's in place, so pattern is then the path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, so it looks the same as an empty one.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace zelto::testing
