#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/signals.h"
#include "screen/terminal_keyboard.h"
#include "support/menu_run.h"
#include "support/process_hold.h"
#include "support/pty_terminal.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::MenuRun;
using testing::PtyTerminal;
using testing::RunOptions;
using testing::scribble;
using testing::Snapshot;
using testing::snapshotOf;

std::string padded(std::string text, int columns = 80) {
    text.resize(static_cast<std::size_t>(columns), ' ');
    return text;
}

RunOptions optionsFor(std::vector<std::string> arguments, std::string directory = "") {
    RunOptions options;
    options.arguments = std::move(arguments);
    options.directory = std::move(directory);
    return options;
}

bool isEmptyDirectory(const std::string& path) {
    return std::filesystem::is_empty(std::filesystem::path(path));
}

// The run has ended with status 0 and given the terminal back.
void expectCleanEnd(PtyTerminal& terminal) {
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
}

struct UsageCase {
    std::string name;
    int rows;
    std::string shell;          // what the terminal shows before the run
    int loadingRow;             // where the loading line ends up once the usage lines are written
    std::string loadingPrefix;  // what stands before it on its row
    std::vector<std::pair<int, std::string>> otherRows;
    int endRow, endColumn;
};

void PrintTo(const UsageCase& usageCase, std::ostream* out) {
    *out << usageCase.name;
}

std::string numberedLines(int count) {
    std::string lines;
    for (int line = 1; line <= count; ++line) lines += "line " + std::to_string(line) + "\r\n";
    return lines;
}

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, LoadingAndUsageLinesStandWhereTheCursorStood) {
    const UsageCase& usageCase = GetParam();
    PtyTerminal terminal(usageCase.rows, 80);
    terminal.feedScreen(usageCase.shell);
    std::string directory = testing::makeTemporaryDirectory();
    terminal.start(optionsFor({}, directory));
    expectCleanEnd(terminal);
    int row = usageCase.loadingRow;
    EXPECT_EQ(terminal.rowText(row),
              padded(usageCase.loadingPrefix + "Loading, Please Wait . . ."));
    EXPECT_EQ(terminal.rowText(row + 1), padded(""));
    EXPECT_EQ(terminal.rowText(row + 2), padded("USAGE:  ZELTO <MESSAGE FILENAME>"));
    EXPECT_EQ(terminal.rowText(row + 3), padded(""));
    EXPECT_EQ(terminal.rowText(row + 4), padded("Back to DOS!"));
    for (const auto& [otherRow, text] : usageCase.otherRows) {
        EXPECT_EQ(terminal.rowText(otherRow), padded(text)) << "row " << otherRow;
    }
    EXPECT_EQ(terminal.cursorRow(), usageCase.endRow);
    EXPECT_EQ(terminal.cursorColumn(), usageCase.endColumn);
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_TRUE(isEmptyDirectory(directory));
    std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, UsageTest,
    ::testing::Values(
        UsageCase{"AfterAPromptLine", 25, "$ zelto\r\n", 2, "", {{1, "$ zelto"}}, 7, 1},
        UsageCase{"MidScreenMidLine",
                  25,
                  numberedLines(11) + "$ ",
                  12,
                  "$ ",
                  {{1, "line 1"}, {11, "line 11"}, {17, ""}},
                  17,
                  1},
        // Row 25 lies outside the text area: the first output scrolls rows 1-24 and the lines
        // start on row 24 in the same column; row 25 keeps what it showed.
        UsageCase{"OnRow25",
                  25,
                  numberedLines(24) + "$ ",
                  19,
                  "  ",
                  {{1, "line 7"}, {18, "line 24"}, {24, ""}, {25, "$ "}},
                  24,
                  1},
        UsageCase{"OnTheLastRowOf24",
                  24,
                  numberedLines(23) + "$ ",
                  19,
                  "$ ",
                  {{1, "line 6"}, {18, "line 23"}, {24, ""}},
                  24,
                  1}),
    [](const ::testing::TestParamInfo<UsageCase>& param) { return param.param.name; });

// A signal while the console waits for the terminal's cursor report does not lose the report.
TEST(TerminalTest, AResizeDuringTheCursorQueryKeepsTheStartPosition) {
    PtyTerminal terminal;
    terminal.feedScreen(numberedLines(4) + "$ ");
    terminal.start(optionsFor({}));
    // The emulator answers only once it reads the query: hold it back while the signals land,
    // each once the one before has been taken and the run waits for the report again.
    pid_t zelto = terminal.pid();
    for (int signal = 0; signal < 3; ++signal) {
        ASSERT_TRUE(testing::waitWithoutReading([&] {
            return !testing::signalPending(zelto, SIGWINCH) &&
                   testing::inputWaitOf(zelto) == testing::InputWait::WithLimit;
        }));
        terminal.signal(SIGWINCH);
    }
    expectCleanEnd(terminal);
    EXPECT_EQ(terminal.rowText(5), padded("$ Loading, Please Wait . . ."));
    EXPECT_EQ(terminal.rowText(7), padded("USAGE:  ZELTO <MESSAGE FILENAME>"));
}

TEST(TerminalTest, UsageWithOnlyBlanksInTheTail) {
    PtyTerminal terminal;
    terminal.start(optionsFor({"  ", " "}));
    expectCleanEnd(terminal);
    EXPECT_EQ(terminal.rowText(3), padded("USAGE:  ZELTO <MESSAGE FILENAME>"));
}

TEST(TerminalTest, TheUsageLinesAreDrawnOnTheTerminalWhenStandardOutputIsAFile) {
    std::string directory = testing::makeTemporaryDirectory();
    PtyTerminal terminal;
    RunOptions options = optionsFor({}, directory);
    options.prefix = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >stdout.txt"};
    terminal.start(options);
    expectCleanEnd(terminal);
    EXPECT_EQ(terminal.rowText(1), padded("Loading, Please Wait . . ."));
    EXPECT_EQ(terminal.rowText(3), padded("USAGE:  ZELTO <MESSAGE FILENAME>"));
    EXPECT_EQ(testing::readFile(directory + "/stdout.txt"), "");
    std::filesystem::remove_all(directory);
}

TEST(TerminalTest, WithoutATerminalTheUsagePathWritesNothingAndEnds) {
    std::string directory = testing::makeTemporaryDirectory();
    testing::PipedRun run = testing::runPiped(optionsFor({}, directory));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(isEmptyDirectory(directory));
    std::filesystem::remove_all(directory);
}

struct InformationCase {
    std::string argument;
    std::vector<std::string> lines;  // what the output holds, in this order
};

class InformationTest : public ::testing::TestWithParam<InformationCase> {};

// "Version" for "--version".
std::string informationName(const ::testing::TestParamInfo<InformationCase>& test) {
    std::string name = test.param.argument.substr(2);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

void expectLinesInOrder(const std::string& output, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const auto& line : lines) {
        std::size_t found = output.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing after byte " << at << ": " << line;
        if (found != std::string::npos) at = found + line.size();
    }
}

TEST_P(InformationTest, GoesToStandardOutputAndEndsAtOnce) {
    std::string directory = testing::makeTemporaryDirectory();
    testing::PipedRun run = testing::runPiped(optionsFor({GetParam().argument}, directory));
    EXPECT_EQ(run.exitStatus, 0);
    expectLinesInOrder(run.output, GetParam().lines);
    EXPECT_TRUE(isEmptyDirectory(directory));

    PtyTerminal terminal;
    terminal.start(optionsFor({GetParam().argument}, directory));
    expectCleanEnd(terminal);
    EXPECT_EQ(terminal.bells(), 0);
    EXPECT_EQ(terminal.output().find("Loading"), std::string::npos);
    EXPECT_TRUE(isEmptyDirectory(directory));
    std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, InformationTest,
    ::testing::Values(
        InformationCase{"--version", {"zelto 2.0\n", "Copyright (C) ", "License MIT"}},
        InformationCase{
            "--help",
            {"Usage: zelto [EDITOR-ARGUMENT...] MESSAGE-FILE\n", "--help", "--version", "--check",
             "--add TEXT...", "--collect [FILE...]", "--pick", "ZELTO_HOME", "man zelto"}}),
    informationName);

// The first line names the program and its version, as GNU tools have it.
TEST(TerminalTest, TheVersionLineIsExact) {
    const std::string output = testing::runPiped(optionsFor({"--version"})).output;
    EXPECT_EQ(output.substr(0, output.find('\n') + 1), "zelto 2.0\n");
}

// A tail of exactly "-h" is the help, and touches nothing either.
TEST(TerminalTest, DashHIsTheHelp) {
    std::string directory = testing::makeTemporaryDirectory();
    testing::PipedRun help = testing::runPiped(optionsFor({"--help"}, directory));
    testing::PipedRun dashH = testing::runPiped(optionsFor({"-h"}, directory));
    EXPECT_EQ(dashH.exitStatus, 0);
    EXPECT_EQ(dashH.output, help.output);
    EXPECT_EQ(dashH.output.rfind("Usage: zelto [EDITOR-ARGUMENT...] MESSAGE-FILE\n", 0), 0u);
    EXPECT_TRUE(isEmptyDirectory(directory));
    std::filesystem::remove_all(directory);
}

// A run that fails at once (no data files) and then waits at the key prompt.
class WaitingRun {
  public:
    WaitingRun() : directory_(testing::makeTemporaryDirectory()) {}
    ~WaitingRun() { std::filesystem::remove_all(directory_); }

    void start(std::vector<std::string> prefix = {}, std::vector<std::string> environment = {}) {
        RunOptions options = optionsFor({"msg.txt"}, directory_);
        options.prefix = std::move(prefix);
        options.environment = std::move(environment);
        terminal.start(options);
        ASSERT_TRUE(terminal.waitForText(5, "Hit any key to return to system"));
    }
    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    // Waits for the terminal's modes to become raw or not; the modes change without output.
    ::testing::AssertionResult waitForRaw(bool wanted) {
        return terminal.waitUntil([&] { return raw() == wanted; });
    }
    bool raw() const { return testing::isRaw(terminal.modesNow()); }

    PtyTerminal terminal;

  private:
    std::string directory_;
};

// "SIGTERM" for SIGTERM.
std::string signalName(int number) {
    return std::string("SIG") + ::sigabbrev_np(number);
}

std::string signalCaseName(const ::testing::TestParamInfo<int>& test) {
    return signalName(test.param);
}

class EndingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalTest, EndsTheWaitingRunWithTheTerminalRestored) {
    WaitingRun run;
    run.start();
    EXPECT_TRUE(run.raw());
    run.terminal.signal(GetParam());
    expectCleanEnd(run.terminal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGTERM, SIGHUP),
                         signalCaseName);

TEST(TerminalTest, CtrlBreakDoesNotEndTheKeyPromptButAKeyDoes) {
    WaitingRun run;
    run.start();
    ASSERT_TRUE(run.terminal.waitForKeyWait());
    run.terminal.signal(SIGINT);
    // Taken, and the run waits for a key again.
    ASSERT_TRUE(run.terminal.waitUntil(
        [&] { return !testing::signalPending(run.terminal.pid(), SIGINT); }));
    ASSERT_TRUE(run.terminal.waitForKeyWait());
    EXPECT_FALSE(run.terminal.exited());
    run.terminal.send("\x03");  // Ctrl-C is a key like any other here
    expectCleanEnd(run.terminal);
}

// The prompt pauses before it waits, and drops what was typed until then: a key typed while
// the pause lasts does not end the run (the hold keeps the pause from ending before the key has
// reached the terminal).
TEST(TerminalTest, AKeyTypedDuringThePromptsPauseIsDropped) {
    WaitingRun run;
    testing::ProcessHold hold(testing::ProcessHold::Point::InPause, run.path(""));
    run.start({}, hold.environment());
    ASSERT_TRUE(run.terminal.waitUntil([&] { return hold.held(); }));
    run.terminal.send("k");
    ASSERT_TRUE(run.terminal.waitUntil([&] { return run.terminal.inputPending(); }));
    hold.release();
    ASSERT_TRUE(run.terminal.waitForKeyWait());
    EXPECT_FALSE(run.terminal.exited());
    run.terminal.send("k");
    expectCleanEnd(run.terminal);
}

// Under a job-control shell: a stop gives the terminal back in the modes of the start, with the
// cursor shown; "fg" takes it again in raw mode, and the run goes on waiting for its key.
TEST(TerminalTest, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
    WaitingRun run;
    run.start({"/bin/sh", "-m", "-c", "\"$0\" \"$@\"; read line; fg"});
    EXPECT_TRUE(run.raw());
    pid_t zelto = testing::childOf(run.terminal.pid());
    ASSERT_GT(zelto, 0);
    ::kill(zelto, SIGTSTP);
    EXPECT_TRUE(testing::waitForState(run.terminal, zelto, 'T'));
    EXPECT_TRUE(testing::waitUntilGivenBack(run.terminal));
    run.terminal.send("\r");  // the shell's read, then fg
    ASSERT_TRUE(run.waitForRaw(true));
    ASSERT_TRUE(run.terminal.waitForKeyWait(zelto));
    run.terminal.send("k");
    expectCleanEnd(run.terminal);
}

const std::string& kSignatureOnly = testing::kMenuRunSignatureOnly;

// Keys typed before the run takes the terminal (before it starts, or while the editor ends) are
// kept, in the order typed: an "E" typed ahead opens the line entry, and what follows is typed.
enum class TypedAhead { BeforeTheStart, WhileTheEditorRuns };

class TypeAheadTest : public ::testing::TestWithParam<TypedAhead> {};

TEST_P(TypeAheadTest, IsKeptWhenTheRunTakesTheTerminal) {
    MenuRun run;
    if (GetParam() == TypedAhead::BeforeTheStart) {
        run.startRun(
            {"/bin/sh", "-c", "while [ ! -e go ]; do sleep 0.01; done; exec \"$0\" \"$@\""});
    } else {
        testing::writeFile(
            run.path("wait.sh"),
            "printf ready > ready\n"
            "i=0; while [ ! -e go ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done\n");
        run.setEditor("sh wait.sh");
        run.startRun();
        ASSERT_TRUE(
            run.terminal.waitUntil([&] { return std::filesystem::exists(run.path("ready")); }));
    }
    // In the modes of the start the terminal echoes what it holds for the program.
    run.terminal.readAvailable();
    std::size_t before = run.terminal.output().size();
    run.terminal.send("EMine");
    ASSERT_TRUE(run.terminal.waitUntil(
        [&] { return run.terminal.output().find("EMine", before) != std::string::npos; }));
    testing::writeFile(run.path("go"), "");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    ASSERT_TRUE(run.terminal.waitForText(11, "Mine"));
    run.terminal.send("\r\r");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(), kSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Mine\r\n");
}

INSTANTIATE_TEST_SUITE_P(Moments, TypeAheadTest,
                         ::testing::Values(TypedAhead::BeforeTheStart,
                                           TypedAhead::WhileTheEditorRuns),
                         [](const auto& test) {
                             return test.param == TypedAhead::BeforeTheStart ? "BeforeTheStart"
                                                                             : "WhileTheEditorRuns";
                         });

// An Enter typed while the editor ends, in the modes the editor had (the driver turns it into a
// line feed), accepts the tagline on offer once the menu stands.
TEST(TypedAheadTest, EnterTypedWhileTheEditorEndsAcceptsTheFirstTagline) {
    MenuRun run;
    ASSERT_EQ(::mkfifo(run.path("leave").c_str(), 0600), 0);
    testing::writeFile(run.path("wait.sh"), "printf ready > ready\nread line < leave\n");
    run.setEditor("sh wait.sh");
    run.startRun({}, {"ZELTO_TEXT=unix"});
    ASSERT_TRUE(run.terminal.waitUntil([&] { return std::filesystem::exists(run.path("ready")); }));
    run.terminal.readAvailable();
    std::size_t before = run.terminal.output().size();
    run.terminal.send("\r");
    // The echo shows that the terminal holds the Enter for whoever reads next.
    ASSERT_TRUE(run.terminal.waitUntil(
        [&] { return run.terminal.output().find("\r\n", before) != std::string::npos; }));
    testing::writeFile(run.path("leave"), "\n");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(),
              "Hello\r\n\r\nA. User\r\n---\r\n \xe2\x96\xa0 ZELTO 2.0 "
              "\xe2\x96\xa0 Only tagline\r\n");
}

class MenuEndingSignalTest : public ::testing::TestWithParam<int> {};

// The run ends through endRun: the message keeps what it had (written out, no stamp), the
// screen keeps the menu, and the terminal is restored.
TEST_P(MenuEndingSignalTest, EndsTheRunFromTheMenu) {
    MenuRun run;
    run.start();
    Snapshot menu = snapshotOf(run.terminal);
    run.terminal.signal(GetParam());
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(), kSignatureOnly);
    EXPECT_TRUE(snapshotOf(run.terminal) == menu);
}

INSTANTIATE_TEST_SUITE_P(Signals, MenuEndingSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM),
                         signalCaseName);

TEST(MenuSignalTest, AResizeRepaintsTheScreenFromTheCellModel) {
    MenuRun run;
    run.start();
    Snapshot menu = snapshotOf(run.terminal);
    scribble(run.terminal);
    run.terminal.signal(SIGWINCH);
    EXPECT_TRUE(run.terminal.waitUntil([&] { return snapshotOf(run.terminal) == menu; }));
    scribble(run.terminal);
    run.terminal.resize(30, 100);
    EXPECT_TRUE(run.terminal.waitUntil([&] { return snapshotOf(run.terminal) == menu; }));
    EXPECT_FALSE(run.terminal.cursorVisible());
    run.terminal.send("\r");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(), kSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Only tagline\r\n");
}

TEST(MenuSignalTest, AStopHandsTheTerminalBackAndTheContinueRepaints) {
    MenuRun run;
    run.start({"/bin/sh", "-m", "-c", "\"$0\" \"$@\"; read line; fg >/dev/null"});
    Snapshot menu = snapshotOf(run.terminal);
    pid_t zelto = testing::childOf(run.terminal.pid());
    ASSERT_GT(zelto, 0);
    ::kill(zelto, SIGTSTP);
    EXPECT_TRUE(testing::waitForState(run.terminal, zelto, 'T'));
    EXPECT_TRUE(testing::waitUntilGivenBack(run.terminal));
    scribble(run.terminal);
    run.terminal.send("\r");  // the shell's read, then fg
    EXPECT_TRUE(run.terminal.waitUntil(
        [&] { return snapshotOf(run.terminal) == menu && !run.terminal.cursorVisible(); }));
    run.terminal.send("\r");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(), kSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Only tagline\r\n");
}

// Every wait with a limit (the cursor report, the lone Esc, the pause before the key wait) is a
// poll with a time-out, so it ends under a frozen clock too.
std::vector<std::string> frozenClock() {
    return {"faketime", "-f", "2026-12-22 12:00:00"};
}

std::vector<std::string> frozenClockEnvironment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"TZ=UTC", std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                          (asan != nullptr ? std::string(":") + asan : "")};
}

TEST(FrozenClockTerminalTest, TheKeyPromptPausesThenTakesAKey) {
    std::string directory = testing::makeTemporaryDirectory();
    PtyTerminal terminal;
    terminal.feedScreen("$ zelto msg.txt\r\n");
    RunOptions options = optionsFor({"msg.txt"}, directory);
    options.prefix = frozenClock();
    options.environment = frozenClockEnvironment();
    terminal.start(options);
    ASSERT_TRUE(terminal.waitForText(6, "Hit any key to return to system"));
    EXPECT_EQ(terminal.rowText(2), padded("Loading, Please Wait . . ."));
    ASSERT_TRUE(terminal.waitForKeyWait(testing::descendantNamed(terminal.pid(), "zelto")));
    terminal.send("k");
    expectCleanEnd(terminal);
    std::filesystem::remove_all(directory);
}

// The pick after Esc reads the tagline file again: a new line there shows only once the lone
// Esc has been taken, with no further key behind it.
TEST(FrozenClockTerminalTest, ALoneEscIsTakenAfterItsDelay) {
    MenuRun run;
    run.start(frozenClock(), frozenClockEnvironment());
    run.setTaglines("Second tagline\r\n");
    run.terminal.send("\x1b");
    EXPECT_TRUE(run.terminal.waitForText(11, "Second tagline"));
    run.terminal.send("\r");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(), kSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe Second tagline\r\n");
}

// The run's keyboard takes its lone-Esc delay from ESCDELAY (how the delay is waited for is the
// keyboard's own test); a run with a long one still takes a lone Esc once it has passed.
TEST(TerminalTest, EscdelayGivesTheRunsLoneEscDelay) {
    const char* saved = std::getenv("ESCDELAY");
    std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("ESCDELAY", "1500", 1);
    EXPECT_EQ(hostKeyboardSetup(TextForm::Dos).escDelay, 1500);
    ::unsetenv("ESCDELAY");
    EXPECT_EQ(hostKeyboardSetup(TextForm::Dos).escDelay, kDefaultEscDelay);
    if (saved != nullptr) ::setenv("ESCDELAY", savedValue.c_str(), 1);

    MenuRun run;
    run.start({}, {"ESCDELAY=300"});
    run.setTaglines("Second tagline\r\n");
    run.terminal.send("\x1b");
    EXPECT_TRUE(run.terminal.waitForText(11, "Second tagline", 4000));
    run.terminal.send("\r");
    expectCleanEnd(run.terminal);
}

// Typed UTF-8 becomes code page 437: on the screen as its glyph, in the message as its byte.
TEST(TerminalTest, TypedUtf8ReachesTheMessageInCodePage437) {
    MenuRun run;
    run.start();
    run.terminal.send("E");
    ASSERT_TRUE(run.terminal.waitForText(11, "<=60 Chr."));
    run.terminal.send("caf\xc3\xa9 \xc2\xbd \xe2\x96\x91\r");
    ASSERT_TRUE(run.terminal.waitForText(11, "café ½ ░"));
    run.terminal.send("\r");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(), kSignatureOnly + "---\r\n \xfe ZELTO 2.0 \xfe caf\x82 \xab \xb0\r\n");
}

// A family joined by zero-width joiners is drawn as its characters apart, each in its own two
// cells, the joiner never sent: a terminal that draws the joined glyph in fewer cells than were
// counted would leave stale cells beside it. The stamp keeps the text whole.
TEST(TerminalTest, AJoinedFamilyIsDrawnAsItsCharactersApart) {
    const std::string family =
        "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
    MenuRun run;
    run.setTaglines("A " + family + " B\n");
    run.start({}, {"ZELTO_TEXT=unix"});
    const std::vector<std::u32string> expected = {
        U"A", U" ", U"\U0001F468", U"", U"\U0001F469", U"", U"\U0001F467", U"", U" ", U"B", U" "};
    std::vector<std::u32string> drawn;
    for (int column = 10; column < 10 + static_cast<int>(expected.size()); ++column) {
        drawn.push_back(run.terminal.charactersAt(11, column));
    }
    EXPECT_TRUE(drawn == expected) << run.terminal.rowText(11);
    EXPECT_EQ(run.terminal.output().find("\xe2\x80\x8d"), std::string::npos);
    run.terminal.send("\r");
    expectCleanEnd(run.terminal);
    EXPECT_EQ(run.message(),
              "Hello\r\n\r\nA. User\r\n---\r\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 A " + family +
                  " B\r\n");
}

// The character set comes from the locale's environment, whether or not a terminal is open yet
// (the keyboard's decoder asks before the terminal is opened).
TEST(TerminalTest, TheCharacterSetComesFromTheEnvironment) {
    const char* saved = std::getenv("LC_ALL");
    std::string savedValue = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(platform::terminalIsUtf8());
    ::setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(platform::terminalIsUtf8());
    if (saved != nullptr) {
        ::setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    std::setlocale(LC_CTYPE, "C");
}

// The signal handlers turn signals into pending flags and wake a waiting poll.
struct SignalCase {
    int number;
    unsigned pending;
};

class PendingSignalTest : public ::testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override {
        for (int number : kHandled) ::sigaction(number, nullptr, &saved_[number]);
        platform::installSignalHandlers();
        platform::takePendingSignals();
    }
    void TearDown() override {
        for (int number : kHandled) ::sigaction(number, &saved_[number], nullptr);
    }

  private:
    static constexpr int kHandled[] = {SIGTERM, SIGHUP,  SIGINT, SIGWINCH, SIGTSTP, SIGCONT,
                                       SIGPIPE, SIGSEGV, SIGBUS, SIGFPE,   SIGILL,  SIGABRT};
    struct sigaction saved_[NSIG] {};
};

TEST_P(PendingSignalTest, ArrivesAsAFlagAndWakesTheWait) {
    int idle[2];
    ASSERT_EQ(::pipe(idle), 0);
    ::raise(GetParam().number);
    EXPECT_EQ(platform::waitForInput(idle[0], 1000), platform::WaitResult::Signal);
    EXPECT_EQ(platform::takePendingSignals(), GetParam().pending);
    EXPECT_EQ(platform::takePendingSignals(), 0u);
    EXPECT_EQ(platform::waitForInput(idle[0], 0), platform::WaitResult::Timeout);
    ::close(idle[0]);
    ::close(idle[1]);
}

INSTANTIATE_TEST_SUITE_P(Signals, PendingSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, platform::kSignalTerminate},
                                           SignalCase{SIGHUP, platform::kSignalTerminate},
                                           SignalCase{SIGINT, platform::kSignalBreak},
                                           SignalCase{SIGWINCH, platform::kSignalRepaint}),
                         [](const auto& test) { return signalName(test.param.number); });

}  // namespace
}  // namespace zelto
