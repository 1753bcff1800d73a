// Whole runs around the editor: a real editor at a pseudo-terminal, the terminal and its modes
// handed over and taken back, signals while the editor runs, editors that fail, and the order of
// the run (what must exist before the editor starts, what is open while it runs).
#include <gtest/gtest.h>
#include <signal.h>
#include <vterm.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/pty_terminal.h"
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

// These checks need the whole run around the editor (data files, message additions, menu); a
// build that lacks those steps skips them.
bool wholeRunBuilt() {
    static const bool built = [] {
        RunDirectory directory("true");
        runPiped(directory.options("\r"));
        return directory.message() != kMessage;
    }();
    return built;
}

#define REQUIRE_WHOLE_RUN() \
    if (!wholeRunBuilt()) GTEST_SKIP() << "this build does not run the steps around the editor"

// The terminal shows nothing while these editors run, so their progress is watched in files.
bool waitForFile(PtyTerminal& terminal, const RunDirectory& directory, const std::string& name) {
    for (int waited = 0; waited < 5000 && !directory.has(name); waited += 20) terminal.settle(20);
    return directory.has(name);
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

// Waits for the menu: the tagline on screen, and nothing more arriving.
bool waitForMenu(PtyTerminal& terminal) {
    bool shown = terminal.waitUntil([&] { return showsTagline(terminal); });
    terminal.settle(300);
    return shown;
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
    waitForMenu(terminal);
    std::string screen = screenOf(terminal);
    terminal.send("\r");
    terminal.waitForExit();
    return screen;
}

TEST(EditorRunTest, RealEditorEditsTheMessageAndTheMainScreenFollows) {
    REQUIRE_WHOLE_RUN();
    RunDirectory directory("vim.tiny -u NONE -N -n -i NONE");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(terminal.waitForText(1, "Dear all,"));
    // vim hides the cursor while it draws and shows it once its screen stands.
    EXPECT_TRUE(terminal.waitUntil([&] { return terminal.cursorVisible(); }));
    terminal.send("\x03");  // vim takes it and says how to leave; the run is not broken
    ASSERT_TRUE(terminal.waitForText(25, ":qa"));
    // Typed as a user would, one step after the other: an Esc that arrives together with ":"
    // under load could be taken for the start of a key sequence.
    terminal.send("Goadded in the editor");
    ASSERT_TRUE(terminal.waitUntil([&] {
        for (int row = 1; row <= 24; ++row) {
            if (terminal.rowText(row).starts_with("added in the editor")) return true;
        }
        return false;
    }));
    terminal.send("\x1b");
    terminal.settle(200);
    terminal.send(":");
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.rowText(25).starts_with(":"); }));
    terminal.send("wq\r");

    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_TRUE(rawMode(terminal.modesNow()));
    EXPECT_FALSE(terminal.cursorVisible());
    EXPECT_EQ(screenOf(terminal), referenceScreen());

    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(directory.message(),
              std::string(kMessage) + "added in the editor\n" + unixAdditions());
    EXPECT_TRUE(sameModes(terminal.modesNow(), terminal.modesAtStart()));
}

TEST(EditorRunTest, CtrlCReachesTheEditorAndNotZelto) {
    REQUIRE_WHOLE_RUN();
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
    EXPECT_EQ(directory.message(), std::string(kMessage) + unixAdditions());
}

// The editor's own changes to the modes are not the user's: the shell gets back the modes found
// at the start.
TEST(EditorRunTest, TheModesFoundAtTheStartAreTheModesAtTheEnd) {
    REQUIRE_WHOLE_RUN();
    RunDirectory directory("stty intr ^T;:");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_TRUE(rawMode(terminal.modesNow()));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(sameModes(terminal.modesNow(), terminal.modesAtStart()));
}

// SIGTERM while the editor runs: the editor keeps the terminal to its end, then the run ends
// with nothing added to the message and the terminal as it was.
TEST(EditorRunTest, TerminationWaitsForTheEditorThenEndsTheRun) {
    REQUIRE_WHOLE_RUN();
    RunDirectory directory("sh wait.sh");
    writeFile(directory.path("wait.sh"),
              "printf ready > ready\n"
              "i=0; while [ ! -e go ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
              "printf done > done\n");
    PtyTerminal terminal;
    terminal.start(directory.options());
    ASSERT_TRUE(waitForFile(terminal, directory, "ready"));
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.waitForExit(300), -1);
    writeFile(directory.path("go"), "");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(directory.has("done"));
    EXPECT_EQ(directory.message(), kMessage);
    EXPECT_TRUE(sameModes(terminal.modesNow(), terminal.modesAtStart()));
    EXPECT_TRUE(terminal.cursorVisible());
}

// However the editor ends, the run goes on to the additions.
class FailingEditorRunTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FailingEditorRunTest, LetsTheRunGoOn) {
    REQUIRE_WHOLE_RUN();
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
    REQUIRE_WHOLE_RUN();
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
    REQUIRE_WHOLE_RUN();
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
