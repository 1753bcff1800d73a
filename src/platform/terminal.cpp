#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/signals.h"

namespace zelto::platform {
namespace {

int drawDescriptor = -1;
int ttyReplyDescriptor = -1;
bool openedTty = false;

termios savedModes{};
bool modesSaved = false;

// Two buffers so that a signal handler always sees a whole sequence.
constexpr std::size_t kRestoreCapacity = 256;
char restoreBuffers[2][kRestoreCapacity];
std::size_t restoreLengths[2] = {0, 0};
volatile sig_atomic_t restoreIndex = 0;

void writeAll(int descriptor, const char* bytes, std::size_t length) noexcept {
    while (length > 0) {
        ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Sets the modes, again when a signal interrupted the wait for the output to drain: the
// signals that end the run interrupt waits (they do not restart them), and the modes must
// still be set.
void setModes(int when, const termios& modes) noexcept {
    while (::tcsetattr(drawDescriptor, when, &modes) != 0 && errno == EINTR) {
    }
}

// Raw mode, every flag in one place:
//   input:  no break signal, no CR to NL, no parity check, no stripping, no flow control
//   output: no post-processing (the console writes CR LF itself)
//   local:  no echo, no line editing, no extended input processing, no signals from keys
//   reads return as soon as one byte is there
termios rawModesFrom(const termios& modes) {
    termios raw = modes;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

bool standardInputIsTerminal() {
    return ::isatty(0) == 1;
}
bool standardOutputIsTerminal() {
    return ::isatty(1) == 1;
}

bool openTerminal() {
    if (standardOutputIsTerminal()) {
        drawDescriptor = 1;
    } else {
        drawDescriptor = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        openedTty = drawDescriptor >= 0;
    }
    if (drawDescriptor < 0) return false;
    if (standardInputIsTerminal()) {
        ttyReplyDescriptor = 0;
    } else if (openedTty) {
        ttyReplyDescriptor = drawDescriptor;
    } else {
        ttyReplyDescriptor = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    }
    saveTerminalModes();
    return true;
}

namespace {

bool namesUtf8(std::string_view name) {
    std::string lower;
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The locale's name as the environment gives it: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty.
std::string_view localeNameInEnvironment() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace

bool terminalIsUtf8() {
    // The character set is the locale's, which the program takes from its environment here:
    // the keyboard asks before the terminal is opened. A locale that is not installed (or
    // "UTF-8" alone, as another system's ssh sends it) cannot be set; then the name decides, as
    // tmux does it.
    if (std::setlocale(LC_CTYPE, "") == nullptr) return namesUtf8(localeNameInEnvironment());
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

TerminalSize terminalSize() {
    TerminalSize size;
    winsize window{};
    if (drawDescriptor >= 0 && ::ioctl(drawDescriptor, TIOCGWINSZ, &window) == 0 &&
        window.ws_row > 0 && window.ws_col > 0) {
        size.rows = window.ws_row;
        size.columns = window.ws_col;
    }
    return size;
}

void writeTerminal(std::string_view bytes) {
    if (drawDescriptor >= 0) writeAll(drawDescriptor, bytes.data(), bytes.size());
}

void drainTerminal() {
    if (drawDescriptor < 0) return;
    while (::tcdrain(drawDescriptor) != 0 && errno == EINTR) {
    }
}

void saveTerminalModes() {
    if (drawDescriptor >= 0 && ::tcgetattr(drawDescriptor, &savedModes) == 0) modesSaved = true;
}

// Keys typed meanwhile are kept: taking the terminal (at the start, after a child program,
// after a stop) never discards input, so keys typed ahead reach the run in the order typed.
void enterRawMode() {
    if (!modesSaved) return;
    termios raw = rawModesFrom(savedModes);
    setModes(TCSADRAIN, raw);
}

void restoreSavedModes() {
    if (modesSaved) setModes(TCSADRAIN, savedModes);
}

void setRestoreSequence(std::string_view bytes) {
    int next = 1 - restoreIndex;
    std::size_t length = std::min(bytes.size(), kRestoreCapacity);
    std::memcpy(restoreBuffers[next], bytes.data(), length);
    restoreLengths[next] = length;
    restoreIndex = next;
}

void emergencyRestore() noexcept {
    if (drawDescriptor < 0) return;
    int index = restoreIndex;
    writeAll(drawDescriptor, restoreBuffers[index], restoreLengths[index]);
    if (modesSaved) setModes(TCSADRAIN, savedModes);
}

int keyboardDescriptor() {
    return 0;
}
int replyDescriptor() {
    return ttyReplyDescriptor;
}

WaitResult waitForInput(int descriptor, int timeoutMilliseconds) {
    pollfd watched[2] = {{descriptor, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    nfds_t count = watched[1].fd >= 0 ? 2 : 1;
    int ready = ::poll(watched, count, timeoutMilliseconds);
    if (ready < 0) return WaitResult::Signal;
    if (ready == 0) return WaitResult::Timeout;
    if (count == 2 && (watched[1].revents & POLLIN)) return WaitResult::Signal;
    return WaitResult::Ready;
}

bool inputWaiting(int descriptor) {
    int count = 0;
    return ::ioctl(descriptor, FIONREAD, &count) == 0 && count > 0;
}

std::size_t readInput(int descriptor, char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, size);
        if (got < 0 && errno == EINTR) continue;
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

void discardTerminalInput() {
    if (standardInputIsTerminal()) ::tcflush(0, TCIFLUSH);
}

void writeStandardOutput(std::string_view bytes) {
    writeAll(1, bytes.data(), bytes.size());
}

void writeStandardError(std::string_view bytes) {
    writeAll(2, bytes.data(), bytes.size());
}

void pauseMilliseconds(int milliseconds) {
    ::poll(nullptr, 0, milliseconds);
}

}  // namespace zelto::platform
