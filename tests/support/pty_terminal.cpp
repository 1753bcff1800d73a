#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace zelto::testing {

namespace {

// The modes a freshly opened pseudo-terminal has: the cooked modes a shell hands a program.
termios freshModes() {
    int master = -1, slave = -1;
    termios modes{};
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &modes);
        ::close(master);
        ::close(slave);
    }
    return modes;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PtyTerminal::PtyTerminal(int rows, int columns)
    : rows_(rows), columns_(columns), screen_(rows, columns) {
    // The emulator answers the program as a terminal would.
    screen_.onReply([this](std::string_view reply) {
        if (master_ >= 0) send(reply);
    });
    modesAtStart_ = freshModes();
}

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
            if (entry.rfind(name + "=", 0) == 0) return true;
        }
        return false;
    };
    for (const char* name : {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=xterm"}) {
        std::string entry(name);
        if (!hasEntry(entry.substr(0, entry.find('=')))) withTerminal.environment.push_back(entry);
    }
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
        if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

void PtyTerminal::send(std::string_view bytes) {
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
    screen_.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

bool PtyTerminal::pump(int timeoutMs) {
    if (master_ < 0 || exited_) return false;
    pollfd watched{master_, POLLIN, 0};
    int ready = ::poll(&watched, 1, timeoutMs);
    if (ready <= 0) return false;
    char buffer[8192];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) {
        // The program and everything it started have closed the terminal.
        int status = 0;
        if (::waitpid(child_, &status, 0) == child_) {
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        exited_ = true;
        return false;
    }
    output_.append(buffer, static_cast<std::size_t>(got));
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
}

bool PtyTerminal::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    long long deadline = nowMs() + timeoutMs;
    while (!condition()) {
        long long left = deadline - nowMs();
        if (left <= 0 || exited_) return condition();
        pump(static_cast<int>(left));
    }
    return true;
}

bool PtyTerminal::waitForText(int row, std::string_view utf8Text, int timeoutMs) {
    return waitUntil([&] { return rowText(row).find(utf8Text) != std::string::npos; }, timeoutMs);
}

int PtyTerminal::waitForExit(int timeoutMs) {
    long long deadline = nowMs() + timeoutMs;
    while (!exited_) {
        long long left = deadline - nowMs();
        if (left <= 0) return -1;
        pump(static_cast<int>(left));
    }
    return exitStatus_;
}

void PtyTerminal::settle(int milliseconds) {
    long long deadline = nowMs() + milliseconds;
    for (long long left = milliseconds; left > 0 && !exited_; left = deadline - nowMs()) {
        pump(static_cast<int>(left));
    }
}

std::string PtyTerminal::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) {
        for (char32_t character : charactersAt(row, column)) appendUtf8(text, character);
    }
    return text;
}

termios PtyTerminal::modesNow() const {
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace zelto::testing
