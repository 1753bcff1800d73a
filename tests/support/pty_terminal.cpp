/*
 * Runs a program in a forked pseudo-terminal and plays the terminal's part for it. Output moves
 * only when a test calls something that reaches pump, which appends the bytes to output_ and feeds
 * them to the emulator; the emulator's replies go back through send during that same feed. The
 * waits are loops around pump, so between them the program can fill the pseudo-terminal and block.
 * pump also notices the end, collects the exit status and sets exited_, after which nothing more
 * is read.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "support/process_watch.h"

namespace zelto::testing {

namespace {

// The modes a freshly opened pseudo-terminal has: the cooked modes a shell hands a program.
termios freshModes() {
    // Opens a pair just to read its modes and closes it again; if that fails the modes stay all
    // zero.
    int master = -1, slave = -1;
    termios modes{};
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &modes);
        ::close(master);
        ::close(slave);
    }
    return modes;
}

// The pointers borrow the strings' own storage, so the vector must outlive them unchanged. exec
// needs the null at the end.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The steady clock keeps deadlines right when the system time is changed.
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How often a wait looks again at what changes without output.
constexpr int kRecheckMs = 20;
constexpr std::size_t kDumpedBytes = 600;

// Bytes as a C string literal would write them, so that the controls show.
std::string escaped(std::string_view bytes) {
    std::string out;
    // Taken as unsigned, a byte such as 0xfe is above 0x7f and comes out as \xfe; as a signed char
    // it would be negative.
    for (unsigned char byte : bytes) {
        if (byte == 0x1b) {
            out += "\\e";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

std::string inputWaitName(InputWait wait) {
    switch (wait) {
        case InputWait::None:
            return "not waiting for input";
        case InputWait::WithLimit:
            return "waiting for input with a time limit";
        case InputWait::WithoutLimit:
            return "waiting for input";
    }
    return "";
}

}  // namespace

// GoogleTest finds this function by its name and prints a failed comparison with it, so the report
// reaches the message.
void PrintTo(const RunExit& exit, std::ostream* out) {
    *out << "exit status " << exit.status << "\n" << exit.report;
}

PtyTerminal::PtyTerminal(int rows, int columns)
    : rows_(rows), columns_(columns), screen_(rows, columns) {
    // The emulator answers the program as a terminal would.
    screen_.onReply([this](std::string_view reply) {
        // The callback holds this object's address, which is one reason it must not be copied.
        // Without an open master the reply is dropped.
        if (master_ >= 0) send(reply);
    });
    modesAtStart_ = freshModes();
}

// A child not yet collected is killed and waited for, so no process outlives the test. Once
// exited_ is set its number may belong to another process and must not be signalled.
PtyTerminal::~PtyTerminal() {
    if (child_ > 0 && !exited_) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

void PtyTerminal::feedScreen(std::string_view bytes) {
    int savedMaster = master_;
    master_ = -1;  // replies to what a test draws go nowhere
    screen_.feed(bytes);
    master_ = savedMaster;
}

void PtyTerminal::start(const RunOptions& options) {
    RunOptions withTerminal = options;
    auto hasEntry = [&](const std::string& name) {
        for (const auto& entry : options.environment) {
            // The equals sign belongs to the comparison: LANGUAGE=de does not count as an entry
            // for LANG.
            if (entry.rfind(name + "=", 0) == 0) return true;
        }
        return false;
    };
    for (const char* name : {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=xterm"}) {
        std::string entry(name);
        if (!hasEntry(entry.substr(0, entry.find('=')))) withTerminal.environment.push_back(entry);
    }
    // command and environment own the text that argv and envp point into, so they must live until
    // the exec. All of it is built before the fork, leaving the child little to do.
    std::vector<std::string> command = commandOf(withTerminal);
    std::vector<std::string> environment = environmentOf(withTerminal);
    auto argv = pointersTo(command);
    auto envp = pointersTo(environment);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    termios modes = modesAtStart_;
    child_ = ::forkpty(&master_, nullptr, &modes, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    if (child_ == 0) {
        // The child leaves by _exit so that the test runner's copied buffers and exit handlers do
        // not run twice. As in a shell, 127 tells that the program could not be run; 126 here
        // means the directory could not be entered.
        if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

void PtyTerminal::send(std::string_view bytes) {
    // write may take only part of the bytes, so the rest is offered again. An error ends the
    // sending silently.
    while (!bytes.empty()) {
        ssize_t wrote = ::write(master_, bytes.data(), bytes.size());
        if (wrote <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

void PtyTerminal::signal(int number) {
    if (child_ > 0) ::kill(child_, number);
}

void PtyTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // The emulator changes first, so that what the program draws after the kernel's SIGWINCH meets
    // a screen of the new size.
    screen_.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

// Does at most one read. False means either that nothing came in time or that the program has
// ended; exited_ tells the two apart.
bool PtyTerminal::pump(int timeoutMs, std::size_t most) {
    if (master_ < 0 || exited_) return false;
    pollfd watched{master_, POLLIN, 0};
    int ready = ::poll(&watched, 1, timeoutMs);
    if (ready <= 0) return false;
    char buffer[kPumpChunk];
    ssize_t got = ::read(master_, buffer, std::min(most, sizeof buffer));
    // On Linux, reading the master fails once the last slave descriptor is closed, so an error is
    // the normal sign of the end here.
    if (got <= 0) {
        // The program and everything it started have closed the terminal.
        int status = 0;
        if (::waitpid(child_, &status, 0) == child_) {
            // A program ended by a signal has no exit status: it gets -1, and endingSignal_ holds
            // the number.
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        exited_ = true;
        return false;
    }
    output_.append(buffer, static_cast<std::size_t>(got));
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
}

::testing::AssertionResult PtyTerminal::waitUntil(const std::function<bool()>& condition,
                                                  int timeoutMs) {
    long long deadline = nowMs() + timeoutMs;
    while (!condition()) {
        long long left = deadline - nowMs();
        if (left <= 0 || exited_) {
            // The last pump may have brought what was awaited, or the program's end, so the
            // condition gets one more look before the failure.
            if (condition()) break;
            return ::testing::AssertionFailure()
                   << "the awaited condition did not come within " << timeoutMs << " ms\n"
                   << dump();
        }
        // With 100 ms left this waits at most 20, with 7 left at most 7, so changes without output
        // are noticed too.
        pump(static_cast<int>(std::min<long long>(left, kRecheckMs)));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PtyTerminal::waitForText(int row, std::string_view utf8Text,
                                                    int timeoutMs) {
    auto result =
        waitUntil([&] { return rowText(row).find(utf8Text) != std::string::npos; }, timeoutMs);
    if (!result) result << "\n(waited for \"" << utf8Text << "\" on row " << row << ")";
    return result;
}

::testing::AssertionResult PtyTerminal::waitForKeyWait(pid_t process, int timeoutMs) {
    return waitForInput(process, true, timeoutMs);
}

::testing::AssertionResult PtyTerminal::waitForInputWait(pid_t process, int timeoutMs) {
    return waitForInput(process, false, timeoutMs);
}

// The order matters: once the process is seen blocked with no input left for it, nothing it
// wrote before can still be on the way, so a last read takes it all.
::testing::AssertionResult PtyTerminal::waitForInput(pid_t process, bool withoutLimit,
                                                     int timeoutMs) {
    // Resolved here because a default argument cannot name the child, which is known only after
    // start.
    if (process < 0) process = child_;
    auto waiting = [&] {
        InputWait wait = inputWaitOf(process);
        return withoutLimit ? wait == InputWait::WithoutLimit : wait != InputWait::None;
    };
    auto result = waitUntil(
        [&] {
            // This read lets a process stuck on a full pseudo-terminal go on. It also sends the
            // emulator's replies, which count as unread input in the check that follows.
            readAvailable();
            if (inputPending() || !waiting()) return false;
            readAvailable();
            return true;
        },
        timeoutMs);
    if (!result) {
        result << "\n(waited for process " << process << " to wait for input; it is "
               << inputWaitName(inputWaitOf(process))
               << (inputPending() ? ", with input unread" : "") << ")";
    }
    return result;
}

// On a time-out the program is left running and the result is -1 with the dump. A status of 0
// carries no report, so building the dump is saved.
RunExit PtyTerminal::waitForExit(int timeoutMs) {
    long long deadline = nowMs() + timeoutMs;
    while (!exited_) {
        long long left = deadline - nowMs();
        if (left <= 0) return RunExit{-1, dump()};
        pump(static_cast<int>(left));
    }
    return RunExit{exitStatus_, exitStatus_ == 0 ? "" : dump()};
}

bool PtyTerminal::readSome(std::size_t most) {
    // One read takes at most kPumpChunk bytes: asking for 10000 brings no more than 8192.
    return pump(1, most);
}

void PtyTerminal::readAvailable() {
    while (pump(0)) {
    }
}

// The slave side's own poll sees bytes still on their way from the master side too.
bool PtyTerminal::inputPending() const {
    if (master_ < 0 || exited_) return false;
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) return false;
    // O_NOCTTY keeps the test runner from gaining this as its controlling terminal. The descriptor
    // is closed again at once, since an open slave would hide the program's end from pump.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) return false;
    pollfd watched{slave, POLLIN, 0};
    // While the terminal is in line mode, typed bytes count only once their line is complete.
    bool pending = ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0;
    ::close(slave);
    return pending;
}

termios PtyTerminal::modesNow() const {
    // On Linux the master reports the modes set on the slave side, so this shows what the program
    // has set.
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}

std::string PtyTerminal::dump() const {
    std::string state;
    if (exited_) {
        state = endingSignal_ != 0 ? "was ended by signal " + std::to_string(endingSignal_)
                                   : "exited with status " + std::to_string(exitStatus_);
    } else {
        state = "still runs (state " + std::string(1, processState(child_)) + ", " +
                inputWaitName(inputWaitOf(child_)) + ")";
    }
    std::string_view last = output_;
    // Only the end is kept: after 1000 bytes the text shows the last 600 and names both numbers.
    if (last.size() > kDumpedBytes) last = last.substr(last.size() - kDumpedBytes);
    return "The screen:\n" + screen_.dump() + "\nThe program " + state + "; the last " +
           std::to_string(last.size()) + " of the " + std::to_string(output_.size()) +
           " bytes it wrote:\n" + escaped(last);
}

}  // namespace zelto::testing
