// Whole runs around the editor: a real editor at a pseudo-terminal, the terminal and its modes
// handed over and taken back, signals while the editor runs, editors that fail, and the order of
// the run (what must exist before the editor starts, what is open while it runs).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMessage = "Dear all,\n";
constexpr std::string_view kTagline = "Tagline of the test";

// What an accepted run adds to the message: the empty line, the signature, the separator and
// the stamp line. Piped runs here are in the DOS form.
std::string additions() {
    return "\r\nSig One\r\nSig Two\r\n---\r\n \xFE ZELTO 2.0 \xFE " + std::string(kTagline) +
           "\r\n";
}

// The same in the Unix form of a UTF-8 terminal: the message's LF line ends, the squares in
// UTF-8.
std::string unixAdditions() {
    return "\nSig One\nSig Two\n---\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 " +
           std::string(kTagline) + "\n";
}

// A run directory holding the three data files and the message msg.txt.
class RunDirectory {
  public:
    explicit RunDirectory(const std::string& editorLine) : path_(makeTemporaryDirectory()) {
        writeFile(path("EDITOR.ZL"), editorLine + "\r\n");
        writeFile(path("SIGNTURE.ZL"), "Sig One\r\nSig Two\r\n");
        writeFile(path("TAGLINES.ZL"), std::string(kTagline) + "\r\n");
        writeFile(path("msg.txt"), std::string(kMessage));
    }
    ~RunDirectory() { fs::remove_all(path_); }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    std::string path(const std::string& name) const { return path_ + "/" + name; }
    bool has(const std::string& name) const { return fs::exists(path(name)); }
    std::string message() const { return readFile(path("msg.txt")); }

    RunOptions options(std::string input = {}) const {
        RunOptions options;
        options.arguments = {"msg.txt"};
        options.directory = path_;
        options.input = std::move(input);
        options.unset = {"COMSPEC"};
        return options;
    }

  private:
    std::string path_;
};

// The terminal shows nothing while these editors run, so their progress is watched in files.
::testing::AssertionResult waitForFile(PtyTerminal& terminal, const RunDirectory& directory,
                                       const std::string& name) {
    auto result = terminal.waitUntil([&] { return directory.has(name); });
    if (!result) result << "\n(waited for the file " << name << ")";
    terminal.readAvailable();  // what the run wrote before it started the editor
    return result;
}

bool rawMode(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (modes.c_iflag & (ICRNL | IXON)) == 0;
}

bool showsTagline(const PtyTerminal& terminal) {
    for (int row = 1; row <= 25; ++row) {
        if (terminal.rowText(row).find(kTagline) != std::string::npos) return true;
    }
    return false;
}

// Waits for the menu: the tagline on screen, and the run waiting for a key.
::testing::AssertionResult waitForMenu(PtyTerminal& terminal) {
    auto shown = terminal.waitUntil([&] { return showsTagline(terminal); });
    if (!shown) return shown;
    return terminal.waitForKeyWait();
}

// Every cell's glyph and colours, and the cursor.
std::string screenOf(const PtyTerminal& terminal) {
    std::string screen;
    for (int row = 1; row <= 25; ++row) {
        screen += terminal.rowText(row) + "\n";
        for (int column = 1; column <= 80; ++column) {
            screen += static_cast<char>('A' + terminal.foregroundAt(row, column) + 2);
            screen += static_cast<char>('A' + terminal.backgroundAt(row, column) + 2);
        }
        screen += "\n";
    }
    screen += "cursor " + std::to_string(terminal.cursorRow()) + "," +
              std::to_string(terminal.cursorColumn()) +
              (terminal.cursorVisible() ? " shown" : " hidden");
    return screen;
}

// The main screen and menu of a run whose editor touched nothing.
std::string referenceScreen() {
    RunDirectory directory("true");
    PtyTerminal terminal;
    terminal.start(directory.options());
    EXPECT_TRUE(waitForMenu(terminal));
    std::string screen = screenOf(terminal);
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
    return screen;
}

bool anyRowStartsWith(const PtyTerminal& terminal, std::string_view text) {
    for (int row = 1; row <= 24; ++row) {
        if (terminal.rowText(row).starts_with(text)) return true;
    }
    return false;
}

// Typed as a user would: each key only once vim's screen shows that it took the one before and
// vim waits for the next. Keys that reach vim while it still handles the interrupt are dropped,
// and an Esc that arrives together with the next key could be taken for the start of a key
// sequence.
TEST(EditorRunTest, RealEditorEditsTheMessageAndTheMainScreenFollows) {
    RunDirectory directory("vim.tiny -u NONE -N -n -i NONE");
    PtyTerminal terminal;
    terminal.start(directory.options());
    auto vimWaits = [&] {
        return terminal.waitForInputWait(descendantNamed(terminal.pid(), "vim.tiny"));
    };
    ASSERT_TRUE(terminal.waitForText(1, "Dear all,"));
    // vim hides the cursor while it draws and shows it once its screen stands.
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.cursorVisible(); }));
    ASSERT_TRUE(vimWaits());
    terminal.send("\x03");  // vim takes it and says how to leave; the run is not broken
    ASSERT_TRUE(terminal.waitForText(25, ":qa"));
    ASSERT_TRUE(vimWaits());
    terminal.send("o");
    ASSERT_TRUE(terminal.waitForText(25, "-- INSERT --"));
    ASSERT_TRUE(vimWaits());
    terminal.send("added in the editor");
    ASSERT_TRUE(
        terminal.waitUntil([&] { return anyRowStartsWith(terminal, "added in the editor"); }));
    ASSERT_TRUE(vimWaits());
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitUntil(
        [&] { return terminal.rowText(25).find("-- INSERT --") == std::string::npos; }));
    ASSERT_TRUE(vimWaits());
    terminal.send(":");
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.rowText(25).starts_with(":"); }));
    ASSERT_TRUE(vimWaits());
    terminal.send("wq\r");

    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_TRUE(rawMode(terminal.modesNow()));
    EXPECT_FALSE(terminal.cursorVisible());
    EXPECT_EQ(screenOf(terminal), referenceScreen());

    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(directory.message(),
              std::string(kMessage) + "added in the editor\n" + unixAdditions());
    EXPECT_TRUE(terminalGivenBack(terminal));
}

TEST(EditorRunTest, CtrlCReachesTheEditorAndNotZelto) {
    RunDirectory directory("sh interrupt.sh");
    writeFile(directory.path("interrupt.sh"),
              "trap 'printf INT > interrupted' INT\n"
              "printf ready > ready\n"
              "i=0; while [ ! -e interrupted ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); "
              "done\n");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(waitForFile(terminal, directory, "ready"));
    // Handed over: the cursor shown in the terminal's default shape below the loading line.
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_EQ(terminal.cursorRow(), 2);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    terminal.send("\x03");
    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_TRUE(directory.has("interrupted"));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
    EXPECT_EQ(directory.message(), std::string(kMessage) + unixAdditions());
}

// The editor's own changes to the modes are not the user's: the shell gets back the modes found
// at the start.
TEST(EditorRunTest, TheModesFoundAtTheStartAreTheModesAtTheEnd) {
    RunDirectory directory("stty intr ^T;:");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_TRUE(rawMode(terminal.modesNow()));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
}

// The editor finds the terminal as a shell hands it over: in the modes of the start, the whole
// screen its scroll region, the default colours, and the cursor shown in the terminal's default
// shape below the loading line.
TEST(EditorRunTest, TheEditorFindsTheTerminalGivenBack) {
    RunDirectory directory("sh wait.sh");
    writeFile(directory.path("wait.sh"),
              "printf ready > ready\n"
              "i=0; while [ ! -e go ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(waitForFile(terminal, directory, "ready"));
    EXPECT_TRUE(terminalGivenBack(terminal));
    EXPECT_EQ(terminal.cursorRow(), 2);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    writeFile(directory.path("go"), "");
    ASSERT_TRUE(waitForMenu(terminal));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
    EXPECT_EQ(directory.message(), std::string(kMessage) + unixAdditions());
}

// SIGTERM while the editor runs: the editor keeps the terminal to its end, then the run ends
// with nothing added to the message and the terminal as it was.
TEST(EditorRunTest, TerminationWaitsForTheEditorThenEndsTheRun) {
    RunDirectory directory("sh wait.sh");
    writeFile(directory.path("wait.sh"),
              "printf ready > ready\n"
              "i=0; while [ ! -e go ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
              "printf done > done\n");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(waitForFile(terminal, directory, "ready"));
    terminal.signal(SIGTERM);
    // The run takes the signal and goes on waiting for the editor.
    ASSERT_TRUE(terminal.waitUntil([&] {
        return !signalPending(terminal.pid(), SIGTERM) && blockedCall(terminal.pid()) == SYS_wait4;
    }));
    EXPECT_FALSE(terminal.exited());
    writeFile(directory.path("go"), "");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(directory.has("done"));
    EXPECT_EQ(directory.message(), kMessage);
    EXPECT_TRUE(terminalGivenBack(terminal));
}

// However the editor ends, the run goes on to the additions.
class FailingEditorRunTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FailingEditorRunTest, LetsTheRunGoOn) {
    RunDirectory directory(GetParam());
    PipedRun run = runPiped(directory.options("\r"));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(directory.message(), std::string(kMessage) + additions());
}

// Each failing editor command by what makes it fail.
std::string failingEditorName(const ::testing::TestParamInfo<std::string>& test) {
    static const std::map<std::string, std::string> names = {
        {"exit 3", "ExitStatus3"},
        {"zelto-no-such-editor", "NoSuchCommand"},
        {"kill -KILL $$", "KilledBySignal"}};
    return names.at(test.param);
}

INSTANTIATE_TEST_SUITE_P(Editors, FailingEditorRunTest,
                         ::testing::Values("exit 3", "zelto-no-such-editor", "kill -KILL $$"),
                         failingEditorName);

// A data file that is missing fails the run before the editor starts.
class MissingDataFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingDataFileTest, FailsBeforeTheEditorStarts) {
    RunDirectory directory("true");
    writeFile(directory.path("record.sh"),
              "#!/bin/sh\nprintf '[%s]' \"$@\" > interpreter.rec\nexec /bin/sh \"$@\"\n");
    fs::permissions(directory.path("record.sh"), fs::perms::owner_all);
    fs::remove(directory.path(GetParam()));
    RunOptions options = directory.options("\r");
    options.environment = {"COMSPEC=" + directory.path("record.sh")};
    PipedRun run = runPiped(options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("File not found"), std::string::npos) << run.output;
    EXPECT_FALSE(directory.has("interpreter.rec"));
    EXPECT_EQ(directory.message(), kMessage);
}

// "EDITOR.ZL" as "EDITOR_ZL".
std::string dataFileName(const ::testing::TestParamInfo<std::string>& test) {
    std::string name = test.param;
    for (char& character : name) {
        if (character == '.') character = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, MissingDataFileTest,
                         ::testing::Values("EDITOR.ZL", "SIGNTURE.ZL", "TAGLINES.ZL"),
                         dataFileName);

// The message is not open while the editor runs: an editor that moves it away and writes a new
// file in its place gets the additions in the new file, under the name as typed.
TEST(EditorRunTest, AdditionsGoToTheFileTheEditorLeft) {
    RunDirectory directory("sh swap.sh");
    fs::rename(directory.path("msg.txt"), directory.path("Msg.Txt"));
    writeFile(directory.path("swap.sh"), "mv \"$1\" old.txt && printf 'rewritten\\n' > \"$1\"\n");
    RunOptions options = directory.options("\r");
    options.arguments = {"Msg.Txt"};
    runPiped(options);
    EXPECT_EQ(readFile(directory.path("old.txt")), kMessage);
    EXPECT_EQ(readFile(directory.path("Msg.Txt")), "rewritten\n" + additions());
}

}  // namespace
}  // namespace zelto::testing
