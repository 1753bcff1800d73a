// A real terminal emulator (libvterm) fed by zelto running in a pseudo-terminal: what the tests
// read is what a user would see. The emulator's replies (the cursor position report) go back to
// the program as a terminal's would.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "support/emulated_screen.h"
#include "support/zelto_process.h"

namespace zelto::testing {

// How a wait for the end of the program came out: its exit status, -1 when it did not end in
// time or a signal ended it. What the terminal showed goes with it for the failure message.
struct RunExit {
    int status = -1;
    std::string report;
    friend bool operator==(const RunExit& exit, int status) { return exit.status == status; }
};
void PrintTo(const RunExit& exit, std::ostream* out);

class PtyTerminal {
  public:
    explicit PtyTerminal(int rows = 25, int columns = 80);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Draws on the emulator before the program starts, as a shell would have.
    void feedScreen(std::string_view bytes);
    // Starts zelto with the pseudo-terminal as its standard input, output, error and
    // controlling terminal. LANG and LC_ALL are C.UTF-8 and TERM is xterm unless the options
    // say otherwise.
    void start(const RunOptions& options);
    void send(std::string_view bytes);
    void signal(int number);
    void resize(int rows, int columns);

    // Reads what the program writes until the condition holds or the time runs out; the
    // condition is checked again at least every 20 ms, so it may watch things that change
    // without output (modes, processes, files). A failure shows the screen and the last bytes.
    ::testing::AssertionResult waitUntil(const std::function<bool()>& condition,
                                         int timeoutMs = 5000);
    ::testing::AssertionResult waitForText(int row, std::string_view utf8Text,
                                           int timeoutMs = 5000);
    // Waits until the process (the program itself unless another is named) has read every byte
    // sent to the terminal and waits for more input with no time limit, and every byte written
    // to the terminal has been read: whatever the keys caused is on the screen.
    ::testing::AssertionResult waitForKeyWait(pid_t process = -1, int timeoutMs = 5000);
    // The same for a program that waits for its keys with a time limit (an editor that wakes
    // now and then): blocked in a wait for input, with or without a limit.
    ::testing::AssertionResult waitForInputWait(pid_t process, int timeoutMs = 5000);
    // Reads until the program has ended.
    RunExit waitForExit(int timeoutMs = 10000);
    // Reads whatever the program has written so far.
    void readAvailable();
    // Reads at most that many of the bytes the program wrote, waiting a millisecond at the most
    // for them, as a terminal that falls behind would: the rest stays in the pseudo-terminal.
    bool readSome(std::size_t most);
    // Whether bytes sent to the terminal wait unread by the program.
    bool inputPending() const;

    // UTF-8, every column (a wide character once, with the marks that join a character), rows
    // and columns from 1.
    std::string rowText(int row) const { return screen_.rowText(row); }
    char32_t glyphAt(int row, int column) const { return screen_.glyphAt(row, column); }
    std::u32string charactersAt(int row, int column) const {
        return screen_.charactersAt(row, column);
    }
    // PC colour numbers, -1 for the default.
    int foregroundAt(int row, int column) const { return screen_.foregroundAt(row, column); }
    int backgroundAt(int row, int column) const { return screen_.backgroundAt(row, column); }
    int cursorRow() const { return screen_.cursorRow(); }
    int cursorColumn() const { return screen_.cursorColumn(); }
    bool cursorVisible() const { return screen_.cursorVisible(); }
    int cursorShape() const { return screen_.cursorShape(); }
    int bells() const { return screen_.bells(); }
    const std::string& title() const { return screen_.title(); }
    const EmulatedScreen& screen() const { return screen_; }
    termios modesAtStart() const { return modesAtStart_; }
    termios modesNow() const;
    const std::string& output() const { return output_; }
    pid_t pid() const { return child_; }
    bool exited() const { return exited_; }
    // The signal that ended the program, 0 when it exited or still runs.
    int endingSignal() const { return endingSignal_; }
    // The screen, the last bytes the program wrote and whether it still runs.
    std::string dump() const;

  private:
    bool pump(int timeoutMs, std::size_t most = kPumpChunk);

    static constexpr std::size_t kPumpChunk = 8192;
    ::testing::AssertionResult waitForInput(pid_t process, bool withoutLimit, int timeoutMs);

    int rows_;
    int columns_;
    EmulatedScreen screen_;
    int master_ = -1;
    pid_t child_ = -1;
    int exitStatus_ = -1;
    int endingSignal_ = 0;
    bool exited_ = false;
    termios modesAtStart_{};
    std::string output_;
};

// The 60 cells of the menu's tagline field (row 11, columns 10 to 69), each glyph as one byte.
inline std::string taglineFieldOf(const PtyTerminal& terminal) {
    std::string text;
    for (int column = 10; column <= 69; ++column) {
        text += static_cast<char>(terminal.glyphAt(11, column));
    }
    return text;
}

}  // namespace zelto::testing
