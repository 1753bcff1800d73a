// Whole runs around the editor's arguments: one word for each of zelto's own arguments, passed
// literally, a relative word that begins with "-" passed as "./-word"; and the guard against
// zelto started as its own editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

const std::string kAdditions = "\r\nSig\r\n---\r\n \xFE ZELTO 2.0 \xFE Tag\r\n";
const std::string kGuardReport =
    "\r\nZELTO was started as its own editor; the editor file EDITOR.ZL must name a real "
    "editor\r\n";

// A run directory whose editor records the words it was given and the guard variable it saw.
class RecordingRun {
  public:
    RecordingRun() : directory_(makeTemporaryDirectory()) {
        writeFile(path("EDITOR.ZL"), "sh record.sh\r\n");
        writeFile(path("record.sh"),
                  "printf '[%s]' \"$@\" > editor.rec\nprintf %s \"$ZELTO_LEVEL\" > level.rec\n");
        writeFile(path("SIGNTURE.ZL"), "Sig\r\n");
        writeFile(path("TAGLINES.ZL"), "Tag\r\n");
    }
    ~RecordingRun() { fs::remove_all(directory_); }
    RecordingRun(const RecordingRun&) = delete;
    RecordingRun& operator=(const RecordingRun&) = delete;

    // "%D" in a text stands for the run directory.
    std::string expand(std::string text) const {
        for (std::size_t at; (at = text.find("%D")) != std::string::npos;) {
            text.replace(at, 2, directory_);
        }
        return text;
    }
    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    std::string record(const std::string& name) const {
        return fs::exists(path(name)) ? readFile(path(name)) : "(none)";
    }

    // Accepts the tagline on offer.
    PipedRun run(const std::vector<std::string>& arguments,
                 std::vector<std::string> environment = {}) const {
        RunOptions options;
        for (const std::string& argument : arguments) options.arguments.push_back(expand(argument));
        options.directory = directory_;
        options.input = "\r";
        options.environment = std::move(environment);
        options.environment.push_back("ZELTO_TEXT=dos");
        options.unset = {"COMSPEC", "ZELTO_LEVEL"};
        return runPiped(options);
    }

  private:
    std::string directory_;
};

struct ArgumentsCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string editorRecord;
    std::string messageFile;  // relative to the run directory
    bool messageExists;       // else the run creates it
};

void PrintTo(const ArgumentsCase& test, std::ostream* out) {
    *out << test.name;
}

class EditorArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(EditorArgumentsTest, OneWordForEachArgumentAndTheAdditionsInTheMessageFile) {
    const ArgumentsCase& test = GetParam();
    RecordingRun run;
    fs::create_directory(run.path("John Doe"));
    std::string original = test.messageExists ? "Hello\r\n" : "";
    if (test.messageExists) writeFile(run.path(test.messageFile), original);
    PipedRun result = run.run(test.arguments);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(run.record("editor.rec"), run.expand(test.editorRecord));
    EXPECT_EQ(run.record("level.rec"), "1");
    EXPECT_EQ(readFile(run.path(test.messageFile)), original + kAdditions);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, EditorArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"ABlankInsideOneArgument",
                      {"%D/John Doe/msg"},
                      "[%D/John Doe/msg]",
                      "John Doe/msg",
                      true},
        ArgumentsCase{"TwoArgumentsTheLastIsTheMessage",
                      {"+12", "article"},
                      "[+12][article]",
                      "article",
                      true},
        ArgumentsCase{"ARelativeWordBeginningWithADash", {"--", "-m"}, "[./-m]", "-m", false},
        ArgumentsCase{"AnAbsoluteWordIsPassedAsItIs", {"%D/-m"}, "[%D/-m]", "-m", false}),
    [](const auto& test) { return test.param.name; });

// An editor file that starts zelto again: the inner zelto runs nothing and opens nothing, and the
// outer run goes on once. The script stops at three levels so that a build without the guard
// fails this test instead of nesting without end.
TEST(EditorGuardTest, ZeltoAsItsOwnEditorEndsOnceWithTheStartUpText) {
    RecordingRun run;
    writeFile(run.path("EDITOR.ZL"), "sh guard.sh\r\n");
    writeFile(run.path("guard.sh"),
              "DEPTH=$((${DEPTH:-0} + 1)); export DEPTH\n"
              "[ \"$DEPTH\" -le 3 ] || exit 0\n"
              "exec " ZELTO_BINARY " \"$@\"\n");
    writeFile(run.path("msg.txt"), "Hello\r\n");
    PipedRun result = run.run({"msg.txt"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kGuardReport);
    EXPECT_EQ(readFile(run.path("msg.txt")), "Hello\r\n" + kAdditions);
}

bool showsText(const PtyTerminal& terminal, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
        if (terminal.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

// At the console the guard's message waits for a key, so that it is read before the outer run
// paints its main screen over it; then the outer run goes on.
TEST(EditorGuardTest, AtTheConsoleTheGuardWaitsForAKey) {
    RecordingRun run;
    writeFile(run.path("EDITOR.ZL"), "exec " ZELTO_BINARY " \"$@\"\r\n");
    writeFile(run.path("msg.txt"), "Hello\r\n");
    RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = run.path("");
    options.environment = {"ZELTO_TEXT=dos"};
    options.unset = {"COMSPEC", "ZELTO_LEVEL"};
    PtyTerminal terminal;
    terminal.start(options);
    ASSERT_TRUE(terminal.waitUntil([&] {
        return showsText(terminal, "Hit any key to return to system");
    })) << terminal.output();
    EXPECT_TRUE(showsText(terminal, "ZELTO was started as its own editor"));
    // Past the prompt's pause, which drops keys typed ahead: the inner run waits for its key and
    // the message still stands.
    ASSERT_TRUE(terminal.waitForKeyWait(descendantNamed(childOf(terminal.pid()), "zelto")));
    EXPECT_TRUE(showsText(terminal, "ZELTO was started as its own editor"));
    EXPECT_FALSE(showsText(terminal, "Tag"));
    terminal.send("x");
    ASSERT_TRUE(terminal.waitUntil([&] { return showsText(terminal, "Tag"); }))
        << terminal.output();
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(terminalGivenBack(terminal));
    EXPECT_EQ(readFile(run.path("msg.txt")), "Hello\r\n" + kAdditions);
}

TEST(EditorGuardTest, AnEmptyLevelIsNoGuard) {
    RecordingRun run;
    writeFile(run.path("msg.txt"), "Hello\r\n");
    PipedRun result = run.run({"msg.txt"}, {"ZELTO_LEVEL="});
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(run.record("editor.rec"), "[msg.txt]");
    EXPECT_EQ(readFile(run.path("msg.txt")), "Hello\r\n" + kAdditions);
}

}  // namespace
}  // namespace zelto::testing
