// Keys as a terminal really sends them, at the pseudo-terminal: Esc held down, mouse reports that
// another program left switched on, a paste into the line entry, a stop under a job-control
// shell in a taller terminal and a resize of a wider one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/menu_run.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"

namespace zelto::testing {
namespace {

constexpr int kTaglineCount = 1000;

std::string numberedTaglines() {
    std::string lines;
    for (int line = 1; line <= kTaglineCount; ++line) {
        lines += "tagline " + std::to_string(line) + "\r\n";
    }
    return lines;
}

// The line that the generator's draw number `draws` takes, seeded at noon as a run started then.
std::string noonDraw(int draws) {
    RandomSource source;
    source.seed(43200.0);
    for (int draw = 0; draw < draws; ++draw) source.next();
    return "tagline " + std::to_string(drawnLineNumber(source.state(), kTaglineCount));
}

std::string field(const PtyTerminal& terminal) {
    const std::string text = testing::taglineFieldOf(terminal);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> frozenNoon() {
    return {"faketime", "-f", "2026-12-22 12:00:00"};
}

std::vector<std::string> frozenNoonEnvironment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"TZ=UTC", std::string("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0") +
                          (asan != nullptr ? std::string(":") + asan : "")};
}

// Esc held down repeats ESC every 30 ms or so, each within the lone-Esc delay of the one before:
// each is Esc, another draw. With the clock frozen the draws are known: the first tagline is
// draw 1, so after ten repeats the stamp carries draw 11.
TEST(HeldKeysTest, TenEscRepeatsThirtyMillisecondsApartAreTenNewTaglines) {
    MenuRun run;
    run.setTaglines(numberedTaglines());
    run.start(frozenNoon(), frozenNoonEnvironment());
    ASSERT_EQ(field(run.terminal), noonDraw(1));
    for (int repeat = 0; repeat < 10; ++repeat) {
        run.terminal.send("\x1b");
        // The spacing of a held key's repeats, which the keys are about.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        run.terminal.readAvailable();
    }
    const std::string eleventh = noonDraw(11);
    ASSERT_NE(eleventh, noonDraw(10));
    EXPECT_TRUE(run.terminal.waitUntil([&] { return field(run.terminal) == eleventh; }))
        << field(run.terminal);
    ASSERT_TRUE(run.waitForKeyWait());
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(),
              kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe " + eleventh + "\r\n");
}

// A click reported in the X10 form carries the column as a byte: column 37 is "E". Neither it
// nor the SGR form's release "m" opens the line entry; Enter then accepts the tagline on offer.
TEST(HeldKeysTest, MouseReportsOpenNoEntry) {
    MenuRun run;
    run.start();
    run.terminal.send("\x1b[M E%\x1b[Me!!\x1b[<0;37;5M\x1b[<0;37;5m\x1b[I\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

const std::string kPasteOn = "\x1b[?2004h", kPasteOff = "\x1b[?2004l";

// Bracketed paste is on whenever the run holds the terminal, in the menu too: the terminal marks
// every paste, and a paste there means nothing, "e" and its line ends included.
TEST(HeldKeysTest, TheMenuMarksPastesAndAPasteThereChangesNothing) {
    MenuRun run;
    run.start();
    const std::string& output = run.terminal.output();
    ASSERT_NE(output.rfind(kPasteOn), std::string::npos) << "no bracketed paste in the menu";
    EXPECT_EQ(output.find(kPasteOff, output.rfind(kPasteOn)), std::string::npos);
    Snapshot menu = snapshotOf(run.terminal);
    run.terminal.send("\x1b[200~see you\r\r\x1b[201~");
    ASSERT_TRUE(run.waitForKeyWait());
    EXPECT_TRUE(snapshotOf(run.terminal) == menu);
    EXPECT_EQ(field(run.terminal), "Only tagline");
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
    EXPECT_GT(run.terminal.output().rfind(kPasteOff), run.terminal.output().rfind(kPasteOn));
}

// A paste whose closing bracket never comes ends after a second without a byte; the keys after
// it are keys again.
TEST(HeldKeysTest, AnUnclosedPasteEndsAfterASecond) {
    MenuRun run;
    run.start();
    run.terminal.send("\x1b[200~");
    ASSERT_TRUE(run.terminal.waitForInputWait(run.zeltoPid()));
    // The second without a byte is what is tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

// A paste into the entry types its characters without its controls: its CR presses no Enter, its
// ESC erases nothing.
TEST(HeldKeysTest, APasteIntoTheEntryTypesItsCharactersWithoutControls) {
    MenuRun run;
    run.start();
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    ASSERT_TRUE(run.waitForKeyWait());
    run.terminal.send("ab\x1b[200~one\rtwo\x1b[Ae\x1b[201~");
    // Typed after "ab", with the cursor after them.
    EXPECT_TRUE(run.terminal.waitUntil([&] {
        return run.terminal.rowText(11).find("abonetwo[Ae ") != std::string::npos &&
               run.terminal.cursorColumn() == 21;
    })) << run.terminal.rowText(11);
    run.terminal.send("\r");
    ASSERT_TRUE(run.terminal.waitForText(14, "<E> To Enter"));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe abonetwo[Ae\r\n");
}

// A job-control shell that writes a line once the job stops, then reads one and continues it.
const std::vector<std::string> kShellThatWrites = {
    "/bin/sh", "-m", "-c", "\"$0\" \"$@\"; echo shell-line; read line; fg >/dev/null"};

int rowHolding(const PtyTerminal& terminal, int rows, const std::string& text) {
    for (int row = 1; row <= rows; ++row) {
        if (terminal.rowText(row).find(text) != std::string::npos) return row;
    }
    return 0;
}

// Before the shell gets the terminal at Ctrl-Z the cursor goes to a fresh line below the 25 rows,
// so that what the shell writes does not land inside the box.
TEST(HeldKeysTest, AtCtrlZTheShellWritesBelowTheScreen) {
    MenuRun run;
    run.terminal.resize(30, 80);
    run.start(kShellThatWrites);
    Snapshot menu = snapshotOf(run.terminal);
    run.terminal.send("\x1a");
    ASSERT_TRUE(run.terminal.waitUntil([&] { return rowHolding(run.terminal, 30, "shell-line"); }));
    EXPECT_GT(rowHolding(run.terminal, 30, "shell-line"), 25);
    run.terminal.send("\r");  // the shell's read, then fg
    EXPECT_TRUE(run.terminal.waitUntil(
        [&] { return snapshotOf(run.terminal) == menu && !run.terminal.cursorVisible(); }));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

// In a terminal of just 25 rows the fresh line at Ctrl-Z scrolls the whole screen up by one, so
// that the shell's line comes below the box's last row rather than on it.
TEST(HeldKeysTest, AtCtrlZInA25RowTerminalTheScreenMovesUpForTheShell) {
    const std::string kAccept = "<Enter> To Accept";
    MenuRun run;
    run.start(kShellThatWrites);
    ASSERT_EQ(rowHolding(run.terminal, 25, kAccept), 13);
    Snapshot menu = snapshotOf(run.terminal);
    run.terminal.send("\x1a");
    ASSERT_TRUE(run.terminal.waitUntil([&] { return rowHolding(run.terminal, 25, "shell-line"); }));
    // Two scrolls: the fresh line before the stop and the shell's own line end.
    EXPECT_TRUE(run.terminal.waitUntil([&] { return run.terminal.cursorRow() == 25; }));
    EXPECT_EQ(rowHolding(run.terminal, 25, "shell-line"), 24);
    EXPECT_EQ(rowHolding(run.terminal, 25, kAccept), 11);
    run.terminal.send("\r");  // the shell's read, then fg
    EXPECT_TRUE(run.terminal.waitUntil(
        [&] { return snapshotOf(run.terminal) == menu && !run.terminal.cursorVisible(); }));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

// A shell that writes once the run has ended, without a line end of its own.
const std::vector<std::string> kShellAfterTheRun = {"/bin/sh", "-c",
                                                    "\"$0\" \"$@\"; printf shell-next"};

// After a break the screen stays with the report and the key prompt on it; the shell's next line
// comes on a fresh line below the 25 rows, not inside the box. In a terminal of just 25 rows the
// screen moves up by one for it.
TEST(HeldKeysTest, AfterABreakTheShellWritesBelowTheScreen) {
    const std::string kPrompt = "Hit any key to return to system";
    MenuRun run;
    run.start(kShellAfterTheRun);
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    run.terminal.send("ab\x03");
    ASSERT_TRUE(run.terminal.waitForText(12, kPrompt));
    ASSERT_TRUE(run.waitForKeyWait());  // past the pause before the prompt takes a key
    run.terminal.send("x");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(rowHolding(run.terminal, 25, "shell-next"), 25);
    EXPECT_EQ(run.terminal.rowText(25).substr(0, 11), "shell-next ");
    EXPECT_EQ(rowHolding(run.terminal, 25, kPrompt), 11);
    EXPECT_EQ(rowHolding(run.terminal, 25, "*Break*"), 10);
    EXPECT_EQ(run.terminal.rowText(24).find_first_not_of(' '), std::string::npos);
}

// The key prompt after a failure is written past the screen; once the job goes on after a stop,
// the prompt comes again on a line of its own, so the user still sees what is awaited.
TEST(HeldKeysTest, AfterAStopTheKeyPromptIsWrittenAgain) {
    const std::string kPrompt = "Hit any key to return to system";
    MenuRun run;
    run.terminal.resize(30, 80);
    run.start(kShellThatWrites);
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    run.terminal.send("\x03");
    ASSERT_TRUE(run.terminal.waitForText(12, kPrompt));
    ASSERT_TRUE(run.waitForKeyWait());  // past the pause before the prompt takes a key
    run.terminal.send("\x1a");
    ASSERT_TRUE(run.terminal.waitUntil([&] { return rowHolding(run.terminal, 30, "shell-line"); }));
    scribble(run.terminal);
    run.terminal.send("\r");  // the shell's read, then fg
    EXPECT_TRUE(run.terminal.waitUntil([&] { return rowHolding(run.terminal, 30, kPrompt) > 0; }));
    run.terminal.send("x");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
}

bool blankRightOf80(const PtyTerminal& terminal, int rows) {
    for (int row = 1; row <= rows; ++row) {
        std::string text = terminal.rowText(row);
        if (text.find('#', text.size() - 40) != std::string::npos) return false;
    }
    return true;
}

// A resize clears the terminal, which has reflowed what stood there, and repaints every cell the
// program knows: the text that stood right of column 80 is gone, the 80 x 25 cells are exact.
TEST(HeldKeysTest, AResizeClearsWhatStoodBesideTheScreen) {
    MenuRun run;
    run.terminal.resize(25, 120);
    run.start();
    Snapshot menu = snapshotOf(run.terminal);
    for (int row = 1; row <= 25; ++row) {
        run.terminal.feedScreen("\x1b[" + std::to_string(row) + ";81H" + std::string(40, '#'));
    }
    ASSERT_FALSE(blankRightOf80(run.terminal, 25));
    run.terminal.resize(40, 120);
    EXPECT_TRUE(run.terminal.waitUntil(
        [&] { return blankRightOf80(run.terminal, 40) && snapshotOf(run.terminal) == menu; }));
    run.terminal.send("\r");
    EXPECT_EQ(run.terminal.waitForExit(), 0);
    EXPECT_EQ(run.message(), kMenuRunAccepted);
}

}  // namespace
}  // namespace zelto::testing
