/*
 * Compares a pseudo-terminal and its emulated screen with an expected state and words each
 * mismatch as a line of text. differences() gathers those lines, and an empty list means that the
 * terminal is as expected. terminalGivenBack() turns the list into one test result, while
 * waitUntilGivenBack() uses the same list as the condition it waits for, so a check added to
 * differences() takes effect in both.
 */
#include "support/terminal_given_back.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zelto::testing {
namespace {

std::string hex(unsigned long value) {
    // Room for "0x", the 16 digits of a 64-bit value and the terminator, 19 bytes in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// Looks at the same fields as sameModes(), the four flag words and every c_cc slot, but names each
// one that differs. A field added to one belongs in the other too.
void compareModes(const termios& now, const termios& expected, std::vector<std::string>& out) {
    auto flags = [&](const char* name, tcflag_t actual, tcflag_t wanted) {
        if (actual != wanted) {
            out.push_back(std::string("modes: ") + name + " " + hex(actual) + ", expected " +
                          hex(wanted));
        }
    };
    flags("c_iflag", now.c_iflag, expected.c_iflag);
    flags("c_oflag", now.c_oflag, expected.c_oflag);
    flags("c_cflag", now.c_cflag, expected.c_cflag);
    flags("c_lflag", now.c_lflag, expected.c_lflag);
    for (std::size_t at = 0; at < NCCS; ++at) {
        if (now.c_cc[at] != expected.c_cc[at]) {
            out.push_back("modes: c_cc[" + std::to_string(at) + "] " + hex(now.c_cc[at]) +
                          ", expected " + hex(expected.c_cc[at]));
        }
    }
}

std::string styleName(CursorStyle style) {
    switch (style) {
        case CursorStyle::TerminalDefault:
            return "the terminal's default";
        case CursorStyle::Block:
            return "a block";
        case CursorStyle::Underline:
            return "an underline";
        case CursorStyle::Bar:
            return "a bar";
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // when a new style is not handled above.
    return "";
}

std::string styleShown(const EmulatedScreen& screen) {
    std::optional<int> requested = screen.cursorStyleRequested();
    return requested ? "ESC [ " + std::to_string(*requested) + " SP q" : "never requested";
}

// The default style is judged by the request alone: none, or a 0. The other styles need a request
// as well as the shape, because the emulator has a shape before the program asks for one. Blinking
// is not told apart: requests 3 and 4 both give the underline shape.
bool hasStyle(const EmulatedScreen& screen, CursorStyle style) {
    std::optional<int> requested = screen.cursorStyleRequested();
    switch (style) {
        case CursorStyle::TerminalDefault:
            return !requested || *requested == 0;
        case CursorStyle::Block:
            return requested && screen.cursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK;
        case CursorStyle::Underline:
            return requested && screen.cursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE;
        case CursorStyle::Bar:
            return requested && screen.cursorShape() == VTERM_PROP_CURSORSHAPE_BAR_LEFT;
    }
    return false;
}

std::string penText(const Pen& pen) {
    std::string text =
        "colours " + std::to_string(pen.foreground) + " on " + std::to_string(pen.background);
    for (auto [on, name] : {std::pair{pen.bold, "bold"}, std::pair{pen.underline, "underline"},
                            std::pair{pen.italic, "italic"}, std::pair{pen.blink, "blink"},
                            std::pair{pen.reverse, "reverse"}, std::pair{pen.strike, "strike"}}) {
        if (on) text += std::string(", ") + name;
    }
    return text;
}

std::vector<std::string> differences(const PtyTerminal& terminal,
                                     const ExpectedTerminal& expected) {
    const EmulatedScreen& screen = terminal.screen();
    std::vector<std::string> out;
    compareModes(terminal.modesNow(), expected.modes.value_or(terminal.modesAtStart()), out);
    if (terminal.cursorVisible() != expected.cursorVisible) {
        out.push_back(std::string("the cursor is ") +
                      (terminal.cursorVisible() ? "shown" : "hidden"));
    }
    if (!hasStyle(screen, expected.cursorStyle)) {
        out.push_back("the cursor style is " + styleShown(screen) + " (libvterm shape " +
                      std::to_string(screen.cursorShape()) + "), expected " +
                      styleName(expected.cursorStyle));
    }
    ScrollRegion region = screen.scrollRegion();
    // Rows count from 1 and both ends belong to the region, so on a 25-row screen the whole screen
    // is {1, 25}.
    if (!(region == ScrollRegion{1, screen.rows()})) {
        out.push_back("the scroll region is rows " + std::to_string(region.top) + "-" +
                      std::to_string(region.bottom) + ", not the whole screen");
    }
    if (!(screen.pen() == Pen{})) {
        out.push_back("the pen is " + penText(screen.pen()) + ", not the default colours");
    }
    // The first value of each pair is true when the state is wrong. Autowrap and ASCII are negated
    // because for them true is the normal state.
    for (auto [left, name] :
         {std::pair{screen.insertMode(), "insert mode is on"},
          std::pair{screen.originMode(), "origin mode is on"},
          std::pair{screen.reverseScreen(), "the screen is reversed"},
          std::pair{!screen.autowrap(), "autowrap is off"},
          std::pair{!screen.asciiCharacters(), "a character set other than ASCII is in use"}}) {
        if (left) out.push_back(name);
    }
    if (screen.alternateScreen() != expected.alternateScreen) {
        out.push_back(std::string("the alternate screen is ") +
                      (screen.alternateScreen() ? "shown" : "not shown"));
    }
    if (screen.mouseReports() != expected.mouseReports) {
        out.push_back("mouse reports are " + std::to_string(screen.mouseReports()) + ", expected " +
                      std::to_string(expected.mouseReports));
    }
    if (screen.bracketedPaste() != expected.bracketedPaste) {
        out.push_back(std::string("bracketed paste is ") +
                      (screen.bracketedPaste() ? "on" : "off"));
    }
    return out;
}

}  // namespace

::testing::AssertionResult terminalGivenBack(const PtyTerminal& terminal,
                                             const ExpectedTerminal& expected) {
    std::vector<std::string> found = differences(terminal, expected);
    if (found.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the terminal is not given back:\n";
    for (const auto& difference : found) failure << "  " << difference << "\n";
    return failure << terminal.dump();
}

::testing::AssertionResult waitUntilGivenBack(PtyTerminal& terminal,
                                              const ExpectedTerminal& expected, int timeoutMs) {
    // The condition compares everything afresh each time it is tried, so it sees modes that
    // changed without any output.
    if (terminal.waitUntil([&] { return differences(terminal, expected).empty(); }, timeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    // The comparison runs once more after the wait has failed, so the message tells the state at
    // this moment, and a terminal restored in between still succeeds.
    return terminalGivenBack(terminal, expected);
}

bool sameModes(const termios& a, const termios& b) {
    // The fields are compared one by one because a memcmp of the whole structure could also take
    // in padding and fields that are not checked here. The c_cc array holds plain bytes, so memcmp
    // suits it.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool isRaw(const termios& modes) {
    // All three flags must be clear: a terminal without line editing and echo that still turns
    // Ctrl-C into a signal (ISIG set) does not count as raw. Input and output flags are not looked
    // at.
    return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

}  // namespace zelto::testing
