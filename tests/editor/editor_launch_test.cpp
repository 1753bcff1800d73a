// launchEditor in this process: which interpreter runs, what it and the editor receive, the
// length limit, the failures to start, and what is taken back before a failure is reported.
#include "editor/editor_launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/run_control.h"
#include "base/failure.h"
#include "base/run_end.h"
#include "platform/signals.h"
#include "screen/terminal_console.h"
#include "support/zelto_process.h"

extern char** environ;

namespace zelto {
namespace {

namespace fs = std::filesystem;
using testing::makeTemporaryDirectory;
using testing::readFile;
using testing::writeFile;

// Signals that launching an editor, or installing the run's handlers, changes in this process.
constexpr int kTouchedSignals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,   SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGSEGV,
                                   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT};

void (*dispositionOf(int number))(int) {
    struct sigaction action {};
    ::sigaction(number, nullptr, &action);
    return action.sa_handler;
}

// A scripts directory holding a recording editor and a recording interpreter (which then runs
// /bin/sh with what it was given), and an empty working directory to run in.
class EditorLaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scripts_ = makeTemporaryDirectory();
        work_ = makeTemporaryDirectory();
        editor_ = scripts_ + "/record-editor";
        interpreter_ = scripts_ + "/record-interpreter";
        makeScript(editor_, "printf '[%s]' \"$@\" > " + scripts_ + "/editor.rec\n");
        makeScript(interpreter_, "printf '[%s]' \"$@\" > " + scripts_ +
                                     "/interpreter.rec\nexec /bin/sh \"$@\"\n");
        previousDirectory_ = fs::current_path();
        fs::current_path(work_);
        savedEnvironment_ = environ;
        for (std::size_t at = 0; at < std::size(kTouchedSignals); ++at) {
            ::sigaction(kTouchedSignals[at], nullptr, &savedActions_[at]);
        }
        ::signal(SIGINT, SIG_DFL);
        // As in a run at a terminal, where a stop from outside is the run's to answer.
        platform::catchStopSignals();
        terminal_.console().setCursorShape(CursorShape::Hidden);
    }

    void TearDown() override {
        environ = savedEnvironment_;
        platform::releaseStopSignals();
        for (std::size_t at = 0; at < std::size(kTouchedSignals); ++at) {
            ::sigaction(kTouchedSignals[at], &savedActions_[at], nullptr);
        }
        fs::current_path(previousDirectory_);
        fs::remove_all(scripts_);
        fs::remove_all(work_);
    }

    void makeScript(const std::string& path, const std::string& body) {
        writeFile(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
    }

    // The process environment without any COMSPEC spelling, the given entries first.
    void useEnvironment(const std::vector<std::string>& first) {
        entries_ = first;
        for (char** entry = savedEnvironment_; *entry != nullptr; ++entry) {
            std::string text(*entry);
            std::string name = text.substr(0, text.find('='));
            if (name != "COMSPEC" && name != "comspec") entries_.push_back(text);
        }
        pointers_.clear();
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
        environ = pointers_.data();
    }

    // The editor command, and the program's arguments that the message argument is formed of.
    void prepare(const std::string& command, const std::vector<std::string>& arguments) {
        command_ = command;
        arguments_ = arguments;
        std::string tail;
        for (std::size_t at = 0; at < arguments.size(); ++at) {
            tail += (at > 0 ? " " : "") + arguments[at];
        }
        messageArgument_ = formMessageArgument(tail);
    }

    // The failure number raised by launchEditor, 0 when it returned.
    int launch() {
        try {
            launchEditor(terminal_, command_, messageArgument_, arguments_);
        } catch (const RunFailure& failure) {
            return failure.number();
        }
        return 0;
    }

    std::string record(const std::string& name) {
        std::string path = scripts_ + "/" + name;
        return fs::exists(path) ? readFile(path) : "(none)";
    }

    std::vector<std::string> workEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string scripts_, work_, editor_, interpreter_;
    std::string command_, messageArgument_;
    std::vector<std::string> arguments_;
    // The console the editor takes the terminal from: with no terminal here, its model only.
    TerminalConsole terminal_;

  private:
    fs::path previousDirectory_;
    char** savedEnvironment_ = nullptr;
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
    struct sigaction savedActions_[std::size(kTouchedSignals)]{};
};

// Each of the program's arguments reaches the editor as one word, exactly as given: nothing in
// it is run, expanded, globbed, redirected or split; a relative word that begins with "-" is
// passed as "./-word", so that no editor takes it for an option.
struct LiteralCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string received;
};

void PrintTo(const LiteralCase& literal, std::ostream* out) {
    *out << literal.name;
}

class MessageWordsTest : public EditorLaunchTest,
                         public ::testing::WithParamInterface<LiteralCase> {};

TEST_P(MessageWordsTest, ReachTheEditorLiterally) {
    writeFile(work_ + "/bait", "");
    useEnvironment({});
    prepare(editor_, GetParam().arguments);
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(record("editor.rec"), GetParam().received);
    EXPECT_EQ(workEntries(), std::vector<std::string>{"bait"});
}

INSTANTIATE_TEST_SUITE_P(
    Injections, MessageWordsTest,
    ::testing::Values(
        LiteralCase{"Semicolon", {"a;touch PWNED"}, "[a;touch PWNED]"},
        LiteralCase{"CommandSubstitution", {"$(touch PWNED)"}, "[$(touch PWNED)]"},
        LiteralCase{"Backquotes", {"`touch PWNED`"}, "[`touch PWNED`]"},
        LiteralCase{"PipeAndParameter", {"x|touch${IFS}PWNED"}, "[x|touch${IFS}PWNED]"},
        LiteralCase{"AndListAndBackground", {"x&&touch PWNED&"}, "[x&&touch PWNED&]"},
        LiteralCase{"Glob", {"*"}, "[*]"}, LiteralCase{"Redirection", {">x"}, "[>x]"},
        LiteralCase{"LoneQuote", {"'"}, "[']"},
        LiteralCase{"QuotedParameterAndTilde", {"\"$HOME\" ~"}, "[\"$HOME\" ~]"},
        LiteralCase{"Backslashes", {"a\\ b\\"}, "[a\\ b\\]"},
        LiteralCase{"LineFeed", {"x\ntouch PWNED"}, "[x\ntouch PWNED]"},
        LiteralCase{"MailClientFileName", {"/tmp/mutt-Host-1000-42"}, "[/tmp/mutt-Host-1000-42]"},
        LiteralCase{
            "BlanksAndTabsInOneArgument", {"  /home/John Doe\t/m  "}, "[  /home/John Doe\t/m  ]"},
        LiteralCase{"OnlyATab", {"\t"}, "[\t]"},
        LiteralCase{"TwoArguments", {"MSG.TXT", "OTHER"}, "[MSG.TXT][OTHER]"},
        LiteralCase{"AnEmptyArgument", {"", "msg"}, "[][msg]"},
        LiteralCase{"ARelativeWordBeginningWithADash", {"-m"}, "[./-m]"},
        LiteralCase{"ADashWordAfterAnother", {"msg", "--help"}, "[msg][./--help]"},
        LiteralCase{"AnAbsoluteWordWithADashPart", {"/tmp/-m"}, "[/tmp/-m]"},
        LiteralCase{"ADashInsideAWord", {"a-b"}, "[a-b]"}),
    [](const auto& test) { return test.param.name; });

// Which interpreter runs and what it is given.
struct InterpreterCase {
    std::string name;
    std::vector<std::string> environment;  // "%I" stands for the recording interpreter
    bool emptyCommand;                     // else the recording editor
    std::string interpreterRecord;         // "%I" and "%E" stand for the scripts
    std::string editorRecord;
};

class InterpreterTest : public EditorLaunchTest,
                        public ::testing::WithParamInterface<InterpreterCase> {
  protected:
    std::string expand(std::string text) {
        for (auto [mark, value] : {std::pair{"%I", interpreter_}, std::pair{"%E", editor_}}) {
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
                text.replace(at, 2, value);
            }
        }
        return text;
    }
};

TEST_P(InterpreterTest, RunsTheCommandLine) {
    std::vector<std::string> environment;
    for (const auto& entry : GetParam().environment) environment.push_back(expand(entry));
    useEnvironment(environment);
    if (GetParam().emptyCommand) {
        prepare("", {editor_, "Msg.txt"});
    } else {
        prepare(editor_, {"Msg.txt"});
    }
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(record("interpreter.rec"), expand(GetParam().interpreterRecord));
    EXPECT_EQ(record("editor.rec"), GetParam().editorRecord);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, InterpreterTest,
    ::testing::Values(
        InterpreterCase{
            "Named", {"COMSPEC=%I"}, false, "[-c][%E \"$@\"][%I][Msg.txt]", "[Msg.txt]"},
        InterpreterCase{
            "EmptyCommand", {"COMSPEC=%I"}, true, "[-c][ \"$@\"][%I][%E][Msg.txt]", "[Msg.txt]"},
        InterpreterCase{"FirstOfTwo",
                        {"COMSPEC=%I", "COMSPEC=/nonexistent"},
                        false,
                        "[-c][%E \"$@\"][%I][Msg.txt]",
                        "[Msg.txt]"},
        InterpreterCase{"LowerCaseIgnored", {"comspec=%I"}, false, "(none)", "[Msg.txt]"},
        InterpreterCase{"LongerName", {"COMSPECX=%I"}, false, "(none)", "[Msg.txt]"},
        InterpreterCase{"None", {}, false, "(none)", "[Msg.txt]"}),
    [](const auto& test) { return test.param.name; });

TEST_F(EditorLaunchTest, CommandLineOf124CharactersRunsAnd125Fails) {
    useEnvironment({});
    std::size_t room = 124 - editor_.size() - 1;
    prepare(editor_, {std::string(room, 'w')});
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(record("editor.rec"), "[" + std::string(room, 'w') + "]");

    fs::remove(scripts_ + "/editor.rec");
    ::signal(SIGINT, SIG_DFL);
    prepare(editor_, {std::string(room + 1, 'w')});
    EXPECT_EQ(launch(), static_cast<int>(FailureNumber::IllegalFunctionCall));
    EXPECT_EQ(record("editor.rec"), "(none)");
    // Nothing was handed over: the signals are as they were.
    EXPECT_EQ(dispositionOf(SIGINT), SIG_DFL);
}

// While the editor runs this process ignores SIGINT and SIGQUIT, as a shell running a command
// would; afterwards it has its own handlers again.
TEST_F(EditorLaunchTest, InterruptsAreIgnoredWhileTheEditorRuns) {
    useEnvironment({});
    prepare("grep '^SigIgn' /proc/$PPID/status >" + scripts_ + "/signals.rec;:", {"msg"});
    EXPECT_EQ(launch(), 0);
    std::string line = record("signals.rec");
    ASSERT_EQ(line.rfind("SigIgn:\t", 0), 0u) << line;
    unsigned long long ignored = std::stoull(line.substr(8), nullptr, 16);
    unsigned long long interrupts = (1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1));
    EXPECT_EQ(ignored & interrupts, interrupts) << line;
    for (int number : {SIGINT, SIGQUIT}) {
        EXPECT_NE(dispositionOf(number), SIG_IGN) << number;
        EXPECT_NE(dispositionOf(number), SIG_DFL) << number;
    }
}

// The interpreter cannot be started: the failure comes once the terminal and the signals have
// been taken back.
struct StartFailureCase {
    std::string name;
    std::string interpreter;  // "%S" stands for the scripts directory
    FailureNumber failure;
};

class StartFailureTest : public EditorLaunchTest,
                         public ::testing::WithParamInterface<StartFailureCase> {};

TEST_P(StartFailureTest, IsReportedAfterTakingBack) {
    writeFile(scripts_ + "/plain", "#!/bin/sh\n");
    std::string interpreter = GetParam().interpreter;
    if (interpreter.starts_with("%S")) interpreter.replace(0, 2, scripts_);
    std::vector<std::string> environment{"COMSPEC=" + interpreter};
    if (GetParam().failure == FailureNumber::OutOfMemory) {
        environment.push_back("ZELTO_TEST_FILLER=" + std::string(200000, 'f'));
    }
    useEnvironment(environment);
    prepare(editor_, {"msg"});
    EXPECT_EQ(launch(), static_cast<int>(GetParam().failure));
    EXPECT_EQ(record("editor.rec"), "(none)");
    EXPECT_EQ(terminal_.console().screen().cursorShape, CursorShape::Hidden);
    EXPECT_NE(dispositionOf(SIGINT), SIG_IGN);
    EXPECT_NE(dispositionOf(SIGINT), SIG_DFL);
    EXPECT_NE(dispositionOf(SIGTSTP), SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(
    Interpreters, StartFailureTest,
    ::testing::Values(
        StartFailureCase{"Missing", "/nonexistent/sh", FailureNumber::IllegalFunctionCall},
        StartFailureCase{"Empty", "", FailureNumber::IllegalFunctionCall},
        StartFailureCase{"Directory", "%S", FailureNumber::IllegalFunctionCall},
        StartFailureCase{"NotExecutable", "%S/plain", FailureNumber::IllegalFunctionCall},
        StartFailureCase{"SearchedNowhere", "sh", FailureNumber::IllegalFunctionCall},
        StartFailureCase{"ArgumentsTooLarge", "/bin/sh", FailureNumber::OutOfMemory}),
    [](const auto& test) { return test.param.name; });

// However the editor ends, the launch returns and the run goes on.
class FailingEditorTest : public EditorLaunchTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(FailingEditorTest, LetsTheRunGoOn) {
    useEnvironment({});
    prepare(GetParam(), {"msg"});
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(terminal_.console().screen().cursorShape, CursorShape::Hidden);
}

// Each failing editor command by what makes it fail.
std::string failingEditorName(const ::testing::TestParamInfo<std::string>& test) {
    static const std::map<std::string, std::string> names = {
        {"exit 3", "ExitStatus3"},
        {"zelto-no-such-editor", "NoSuchCommand"},
        {"kill -KILL $$", "KilledBySignal"},
        {"(", "SyntaxError"},
        {"cd /nonexistent", "FailingCd"}};
    return names.at(test.param);
}

INSTANTIATE_TEST_SUITE_P(Editors, FailingEditorTest,
                         ::testing::Values("exit 3", "zelto-no-such-editor", "kill -KILL $$", "(",
                                           "cd /nonexistent"),
                         failingEditorName);

// SIGTERM while the editor runs: the editor goes on to its end, then the launch ends the run;
// one that came before the launch starts no editor at all.
struct TerminationCase {
    std::string name;
    bool beforeLaunch;
    std::string editorRecord;
};

class TerminationTest : public EditorLaunchTest,
                        public ::testing::WithParamInterface<TerminationCase> {};

TEST_P(TerminationTest, EndsTheRunOnceTheEditorHasEnded) {
    useEnvironment({});
    platform::installSignalHandlers();
    if (GetParam().beforeLaunch) ::raise(SIGTERM);
    // The signal reaches this process before the interpreter starts the editor: no pause needed.
    prepare("kill -TERM " + std::to_string(::getpid()) + "; " + editor_, {"msg"});
    EXPECT_THROW(launchEditor(terminal_, command_, messageArgument_, arguments_), RunEnd);
    EXPECT_EQ(platform::takePendingSignals(), platform::kSignalTerminate);
    EXPECT_EQ(record("editor.rec"), GetParam().editorRecord);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, TerminationTest,
                         ::testing::Values(TerminationCase{"WhileTheEditorRuns", false, "[msg]"},
                                           TerminationCase{"BeforeTheLaunch", true, "(none)"}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
