// The command line as any Unix command takes it: an option only as the first argument, with its
// own operands; a mistake said on standard error with status 2 and nothing opened, created or
// run; "--" ending the options; a short --help and a GNU --version; every command's output
// checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// The Help cases compare this text byte for byte, so a change to the program's help has to be made
// here too. It has 18 lines, within the 24 that HelpTest allows. The two spaces that open each
// option line matter as well, because optionsOfTheHelp recognises an option line by them.
const std::string kHelp =
    "Usage: zelto [EDITOR-ARGUMENT...] MESSAGE-FILE\n"
    "       zelto OPTION [OPERAND...]\n"
    "Runs your editor on the message file, then appends your signature and a tagline\n"
    "that you choose from a menu. A mail or news client runs it as its editor.\n"
    "\n"
    "Options, each taken only as the first argument (-- ends the options):\n"
    "  -h, --help           print this help\n"
    "  --version            print the version and the licence\n"
    "  --check              tell what a run would use and what to fix\n"
    "  --init               make the data folder and copy the example files in\n"
    "  --add TEXT...        add a tagline to the tagline file\n"
    "  --collect [FILE...]  add the taglines of the stamps in mail and news\n"
    "  --pick               print the tagline a run started now would offer first\n"
    "\n"
    "Data files EDITOR.ZL, SIGNTURE.ZL, TAGLINES.ZL: in the folder ZELTO_HOME names\n"
    "(. for the current one), else in $XDG_CONFIG_HOME/zelto or ~/.config/zelto.\n"
    "\n"
    "Keys, text forms, client set-up, failures and exit status: man zelto\n";

const std::string kVersion =
    "zelto 2.0\n"
    "Copyright (C) 2026 The ZELTO authors\n"
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Second line of the standard error that mistake() expects, straight after the line naming the
// error.
const std::string kTryHelp = "Try 'zelto --help'.\n";

// The data files of every case; the editor writes each word it is given as [word].
const Files kDataFiles = {
    {"EDITOR.ZL", "sh rec.sh\r\n"},
    {"SIGNTURE.ZL", "Sig\r\n"},
    {"TAGLINES.ZL", "Tag\r\n"},
    {"rec.sh", "for word in \"$@\"; do printf '[%s]' \"$word\"; done > editor.rec\n"},
};
// What a run accepted at once appends: an empty line, the signature, the separator and the stamped
// tagline. A message of "Hello\r\n" becomes "Hello\r\n\r\nSig\r\n---\r\n" and the stamp, while a
// message file that did not exist starts with the "\r\n" itself.
const std::string kAdditions = "\r\nSig\r\n---\r\n \xFE ZELTO 2.0 \xFE Tag\r\n";

// Works on a copy of kDataFiles, and an added file replaces a data file of the same name. Passing
// TAGLINES.ZL gives the usual four files with only that one's bytes changed.
Files withFiles(Files added) {
    Files files = kDataFiles;
    for (auto& [name, bytes] : added) files[name] = bytes;
    return files;
}

// An aggregate that the helpers below fill by position, so the order of the fields is part of its
// use: a field put in the middle shifts the values in each braced list.
struct LineCase {
    std::string name;
    std::vector<std::string> arguments;
    Files before;        // besides the data files
    std::string output;  // standard output; <d> stands for the folder
    std::string errors;  // standard error
    int status = 0;
    // Compared as a whole map, so a file left over, a file missing and a changed byte each fail
    // the case.
    Files after;  // the whole folder after
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. A failure then shows the case's name instead of a dump of its fields.
void PrintTo(const LineCase& test, std::ostream* out) {
    *out << test.name;
}

LineCase mistake(std::string name, std::vector<std::string> arguments, std::string error,
                 Files before = {}) {
    // Taken before the return statement, which moves before away.
    Files after = withFiles(before);
    return {std::move(name),
            std::move(arguments),
            std::move(before),
            "",
            "zelto: " + error + "\n" + kTryHelp,
            2,
            std::move(after)};
}

// Expects the four data files untouched, no standard error and status 0.
LineCase printing(std::string name, std::vector<std::string> arguments, std::string output) {
    return {std::move(name), std::move(arguments), {}, std::move(output), "", 0, kDataFiles};
}

// A run accepted at once: the editor's words, and the message file after.
LineCase run(std::string name, std::vector<std::string> arguments, std::string words,
             std::string message, Files before = {}) {
    Files after = withFiles(before);
    // rec.sh writes this file in its working directory, each word in brackets: the words +12 and
    // msg give "[+12][msg]".
    after["editor.rec"] = words;
    // The contains test keeps operator[] from inserting an empty entry into before. Such an entry
    // would make the test create the message file itself, and the case of a message that does not
    // exist yet would be lost.
    after[message] = (before.contains(message) ? before[message] : "") + kAdditions;
    return {std::move(name), std::move(arguments), std::move(before), "", "", 0, std::move(after)};
}

std::string replaced(std::string text, const std::string& folder) {
    // Each search starts again at the beginning, so folder must not contain "<d>" itself.
    for (auto at = text.find("<d>"); at != std::string::npos; at = text.find("<d>")) {
        text.replace(at, 3, folder);
    }
    return text;
}

// Reads one level only and keys each file by its bare name, the form LineCase uses. The map sorts
// the names, so the order in which the directory lists them does not matter.
Files filesIn(const std::string& folder) {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = testing::readFile(entry.path().string());
    }
    return files;
}

// Each case gets a folder of its own, so files written by one run cannot reach the next.
class CommandLineTest : public ::testing::TestWithParam<LineCase> {
  protected:
    void SetUp() override { folder_ = testing::makeTemporaryDirectory(); }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder_;
};

TEST_P(CommandLineTest, GivesExactlyItsOutputErrorsStatusAndFiles) {
    const LineCase& test = GetParam();
    // Writes the data files and the case's own files in one pass, with the case's bytes winning
    // where the names meet.
    for (const auto& [name, bytes] : withFiles(test.before)) {
        testing::writeFile(folder_ + "/" + name, bytes);
    }
    testing::RunOptions options;
    options.arguments = test.arguments;
    // Message names such as msg and the editor command "sh rec.sh" are relative, so the run has to
    // start in the folder that filesIn reads afterwards.
    options.directory = folder_;
    options.input = "\r";  // a run accepts the tagline on offer
    const testing::CommandRun result = testing::runCommand(options);
    EXPECT_EQ(result.output, replaced(test.output, folder_));
    EXPECT_EQ(result.errors, test.errors);
    EXPECT_EQ(result.exitStatus, test.status);
    EXPECT_EQ(filesIn(folder_), test.after);
}

// The last argument names each test after its case, so names must be unique and hold only letters
// and digits. In the cases, a file whose name starts with a dash reaches the editor with "./"
// before it, so the editor cannot take it for an option: "-- -draft" gives the word [./-draft] but
// the file -draft. The "--" itself is not passed on. Control bytes in a bad option are shown in
// printable form, ESC as ^[ and 0x9B as \x9B.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        mistake("MistypedOption", {"--verison"}, "unknown option '--verison'"),
        mistake("UnknownShortOption", {"-x"}, "unknown option '-x'"),
        mistake("UnknownOptionHoldingControls", {"-\x1b]52;c;eA==\x07\x9b"},
                "unknown option '-^[]52;c;eA==^G\\x9B'"),
        mistake("OperandToCheck", {"--check", "extra"}, "--check takes no arguments"),
        mistake("OptionAfterVersion", {"--version", "--help"}, "--version takes no arguments"),
        mistake("OperandToPick", {"--pick", "extra"}, "--pick takes no arguments"),
        mistake("OptionAfterTheMessage", {"msg", "--check"},
                "option '--check' is taken only as the first argument"),
        mistake("OptionAmongARunsArguments", {"+3", "-x", "msg"}, "unknown option '-x'"),
        mistake("OptionAsATaglinesWord", {"--add", "--help"},
                "option '--help' is taken only as the first argument"),
        mistake("UnknownOptionAsAFileToCollect", {"--collect", "-x"}, "unknown option '-x'"),
        mistake("OptionLaterThanAnExistingMessage", {"msg", "--help"},
                "option '--help' is taken only as the first argument", {{"msg", "Hello\r\n"}}),
        LineCase{"OptionEndedBeforeATaglineWord",
                 {"--add", "--", "--help"},
                 {},
                 "Added as line 2 of <d>/TAGLINES.ZL\n",
                 "",
                 0,
                 withFiles({{"TAGLINES.ZL", "Tag\r\n--help\r\n"}})},
        printing("Help", {"--help"}, kHelp), printing("ShortHelp", {"-h"}, kHelp),
        printing("HelpWithTheOptionsEnded", {"--help", "--"}, kHelp),
        printing("Version", {"--version"}, kVersion),
        run("DashFileAfterTheOptionsEnd", {"--", "-draft"}, "[./-draft]", "-draft"),
        run("FileAfterTheOptionsEnd", {"--", "msg"}, "[msg]", "msg", {{"msg", "Hello\r\n"}}),
        run("LoneDashIsAFile", {"-"}, "[./-]", "-"),
        run("DotPathIsNeverAnOption", {"./-draft"}, "[./-draft]", "-draft"),
        run("LineNumberBeforeTheMessage", {"+12", "msg"}, "[+12][msg]", "msg",
            {{"msg", "Hello\r\n"}}),
        run("OptionsEndedAmongARunsArguments", {"+3", "--", "-x"}, "[+3][./-x]", "-x")),
    [](const auto& test) { return test.param.name; });

// The help as a terminal shows it: short, and naming every option.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops the newline and gives no empty last line for text that ends in one, so
    // "a\nb\n" counts as two lines.
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The options that lines name where they begin: "  -h, --help   ..." names -h and --help.
std::set<std::string> optionsOfTheHelp(const std::string& help) {
    // Exactly two spaces must come before the dash, which leaves out the usage lines and the
    // prose. The name stops at the first character that is not a small letter, so "  --add
    // TEXT..." gives --add.
    static const std::regex optionLine(R"(^  ((-h), )?(--[a-z]+))");
    std::set<std::string> options;
    for (const std::string& line : linesOf(help)) {
        std::smatch match;
        if (!std::regex_search(line, match, optionLine)) continue;
        // Without this test a line with no short form, such as --version, would put an empty
        // string in the set.
        if (match[2].matched) options.insert(match[2]);
        options.insert(match[3]);
    }
    return options;
}

// The options the manual page gives an entry of their own: the tags of OPTIONS (a .TP
// paragraph's first line), "\-" read as "-".
std::set<std::string> optionsOfTheManualPage() {
    // When the page cannot be opened the loop ends at once and the set is empty.
    std::ifstream page(ZELTO_MANUAL_PAGE);
    // The page writes --check as "\-\-check"; the match leaves "\-check" in group 1. The \b
    // accepts "\-h" alone and not a longer word that begins with h.
    static const std::regex option(R"(\\-(\\-[a-z]+|h\b))");
    std::set<std::string> options;
    bool inOptions = false;
    bool tagNext = false;
    for (std::string line; std::getline(page, line);) {
        // Each section heading decides anew, so the heading after OPTIONS ends the reading. The
        // comparison is with the whole line.
        if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (tagNext) {
            for (std::sregex_iterator at(line.begin(), line.end(), option), end; at != end; ++at) {
                // The first dash was matched outside the group and is put back here. "-\-check"
                // then loses its backslash below and becomes "--check".
                std::string name = "-" + (*at)[1].str();
                for (auto slash = name.find('\\'); slash != std::string::npos;
                     slash = name.find('\\')) {
                    name.erase(slash, 1);
                }
                options.insert(name);
            }
        }
        // Set after the tag has been read, so it holds for just the one line after a bare ".TP";
        // the description that follows is not searched.
        tagNext = line == ".TP";
    }
    return options;
}

TEST(HelpTest, FitsATerminalAndNamesEveryOption) {
    testing::RunOptions options;
    options.arguments = {"--help"};
    const std::string help = testing::runPiped(options).output;
    const std::vector<std::string> lines = linesOf(help);
    EXPECT_LE(lines.size(), 24u);
    // Counts bytes, which equal columns as long as the help is plain ASCII.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(optionsOfTheHelp(help),
              (std::set<std::string>{"-h", "--help", "--version", "--check", "--init", "--add",
                                     "--collect", "--pick"}));
}

TEST(HelpTest, TheManualPageNamesTheOptionsTheHelpNames) {
    testing::RunOptions options;
    options.arguments = {"--help"};
    // Sets are compared, so order and repeats do not count, but an option added to only one of the
    // two texts fails here.
    EXPECT_EQ(optionsOfTheManualPage(), optionsOfTheHelp(testing::runPiped(options).output));
}

// Each command's output, when it cannot be written.
struct OutputCase {
    std::string name;
    std::vector<std::string> arguments;
};

void PrintTo(const OutputCase& test, std::ostream* out) {
    *out << test.name;
}

// Ends in the same stamp form as kAdditions, with a tagline that TAGLINES.ZL does not hold yet.
// The space after each \xFE is needed: a hex escape takes in all hex digits that follow, and the C
// of "Collected" is one.
const std::string kSignedMail =
    "From: Ann <ann@example.org>\n"
    "Subject: lunch\n"
    "\n"
    "Hi\n"
    "---\n"
    " \xFE ZELTO 2.0 \xFE Collected here\n";

// Runs each command against three kinds of broken standard output: a full device, a closed
// descriptor and a pipe without a reader.
class CommandOutputTest : public ::testing::TestWithParam<OutputCase> {
  protected:
    void SetUp() override {
        folder_ = testing::makeTemporaryDirectory();
        for (const auto& [name, bytes] : kDataFiles)
            testing::writeFile(folder_ + "/" + name, bytes);
        testing::writeFile(folder_ + "/mail.eml", kSignedMail);
    }
    void TearDown() override { fs::remove_all(folder_); }

    testing::CommandRun runWithOutput(const std::string& redirection) const {
        testing::RunOptions options;
        options.arguments = GetParam().arguments;
        options.directory = folder_;
        // The last "sh" becomes $0, so "$@" holds the command and its arguments unchanged. The
        // redirection is joined to the script because the shell must read it as syntax. With exec
        // the command replaces the shell, so the exit status is its own.
        options.prefix = {"sh", "-c", "exec \"$@\" " + redirection, "sh"};
        return testing::runCommand(options);
    }

    // The signal that ended the command, run with an ignored SIGPIPE inherited (as from a
    // program that ignores it) and a standard output whose reading end is closed; 0 when it
    // ended by itself.
    int signalOnAClosedPipe() const {
        testing::RunOptions options;
        options.arguments = GetParam().arguments;
        std::vector<std::string> command = testing::commandOf(options);
        std::vector<std::string> environment = testing::environmentOf(options);
        // These hold pointers into command and environment, which must stay alive and unchanged
        // until execve. All of it is built before the fork, leaving the child little more than
        // system calls.
        std::vector<char*> argv, envp;
        for (auto& word : command) argv.push_back(word.data());
        for (auto& entry : environment) envp.push_back(entry.data());
        // execve finds the end of each array by its null pointer.
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        int ends[2];
        // -1 is no signal's number, so a failed pipe fails the test.
        if (::pipe(ends) != 0) return -1;
        ::close(ends[0]);
        // The reading end is closed already, so neither process holds a reader when the command
        // writes. An ignored signal stays ignored across execve: the command dies of SIGPIPE only
        // if it restores the default action itself.
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGPIPE, SIG_IGN);
            ::dup2(ends[1], 1);
            // Input ends at once, and error messages stay out of the test's own output.
            const int nothing = ::open("/dev/null", O_RDWR);
            ::dup2(nothing, 0);
            ::dup2(nothing, 2);
            // _exit skips the exit handlers and buffered output that the child copied from the
            // test program. Codes 126 and 127 are ordinary exits, so a failed start is reported as
            // 0 and not as a signal.
            if (::chdir(folder_.c_str()) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // WTERMSIG has a meaning only when WIFSIGNALED holds.
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    std::string folder_;
};

TEST_P(CommandOutputTest, AFullDiskIsToldWithStatusOne) {
    // /dev/full opens normally and refuses each write with ENOSPC, so the failure shows only when
    // the output is really written.
    const testing::CommandRun result = runWithOutput(">/dev/full");
    EXPECT_EQ(result.errors, "zelto: standard output: No space left on device\n");
    EXPECT_EQ(result.exitStatus, 1);
}

TEST_P(CommandOutputTest, AClosedStandardOutputIsToldWithStatusOne) {
    // ">&-" starts the command with descriptor 1 closed. A file it opens could then receive that
    // number, yet the error is expected from commands that open files too, such as --add.
    const testing::CommandRun result = runWithOutput(">&-");
    EXPECT_EQ(result.errors, "zelto: standard output: Bad file descriptor\n");
    EXPECT_EQ(result.exitStatus, 1);
}

TEST_P(CommandOutputTest, AClosedPipeEndsItAsItEndsAnyFilter) {
    EXPECT_EQ(signalOnAClosedPipe(), SIGPIPE);
}

// Each command here must print something on success, since without a write none of the three
// failures could occur. Seven commands under three tests make 21 runs.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandOutputTest,
    ::testing::Values(OutputCase{"Help", {"--help"}}, OutputCase{"Version", {"--version"}},
                      OutputCase{"Check", {"--check"}}, OutputCase{"Init", {"--init"}},
                      OutputCase{"Pick", {"--pick"}}, OutputCase{"Add", {"--add", "New tagline"}},
                      OutputCase{"Collect", {"--collect", "mail.eml"}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
