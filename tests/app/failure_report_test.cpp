/*
 * Checks how a failed run is reported, first as text and then as seen from outside the program.
 * The early tests build RunFailure values in process, stamp them with a Place and compare what
 * formatReport and failureText return. The later ones start the whole program through FailingRun,
 * which prepares a temporary directory, and compare its output, screen, exit status and message
 * file. Piped runs expect the bare report, while runs on a pseudo-terminal also cover the key
 * prompt, the cursor and what stays on the screen.
 */
#include "app/failure_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/failure.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

struct ReportCase {
    int number;
    Place place;
    std::string report;
};

class NumberedReportTest : public ::testing::TestWithParam<ReportCase> {};

// Takes one hex digit per step, highest first, at shifts 12, 8, 4 and 0, so the result is four
// digits with leading zeros: 0xC0D gives "0C0D". Bits above the low sixteen are dropped.
std::string hex4(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    for (int shift = 12; shift >= 0; shift -= 4) digits += kDigits[(value >> shift) & 0xF];
    return digits;
}

// "Number53At0005_0001" for failure 53 raised at 0005:0001.
std::string reportName(const ::testing::TestParamInfo<ReportCase>& test) {
    const Place& place = test.param.place;
    // GoogleTest takes only letters, digits and underscores in a parameter name, hence "_" where
    // the report has ":". The number has to be part of the name because names must be unique: the
    // cases for 0 and 6 share the place 0001:0001.
    return "Number" + std::to_string(test.param.number) + "At" + hex4(place.step) + "_" +
           hex4(place.operation);
}

TEST_P(NumberedReportTest, FillsOneLineBetweenLineBreaks) {
    EXPECT_EQ(formatReport(RunFailure::numbered(GetParam().number).at(GetParam().place)),
              GetParam().report);
}

// The first five numbers have a text of their own; 99, 0 and 6 have none and fall back to
// "Unprintable error", though 6 lies between the known 5 and 7. The places cover both ends of the
// four-digit range and the padding, such as 12 shown as 000C.
INSTANTIATE_TEST_SUITE_P(
    Failures, NumberedReportTest,
    ::testing::Values(
        ReportCase{53, {5, 1}, "\r\nFile not found in module ZELTO    at address 0005:0001\r\n"},
        ReportCase{
            5, {9, 2}, "\r\nIllegal function call in module ZELTO    at address 0009:0002\r\n"},
        ReportCase{75,
                   {0xAB, 0xC0D},
                   "\r\nPath/File access error in module ZELTO    at address 00AB:0C0D\r\n"},
        ReportCase{
            61, {0xFFFF, 0xFFFF}, "\r\nDisk full in module ZELTO    at address FFFF:FFFF\r\n"},
        ReportCase{
            62, {0, 0}, "\r\nInput past end of file in module ZELTO    at address 0000:0000\r\n"},
        ReportCase{
            99, {12, 3}, "\r\nUnprintable error in module ZELTO    at address 000C:0003\r\n"},
        ReportCase{0, {1, 1}, "\r\nUnprintable error in module ZELTO    at address 0001:0001\r\n"},
        ReportCase{6, {1, 1}, "\r\nUnprintable error in module ZELTO    at address 0001:0001\r\n"}),
    reportName);

// Unlike the numbered reports, the break has neither line breaks around it nor a module and
// address.
TEST(FailureReportTest, TheBreakIsItsTextAlone) {
    EXPECT_EQ(formatReport(RunFailure::breakKey()), "*Break*");
}

TEST(FailureReportTest, AStartUpFailureHasNoLocation) {
    EXPECT_EQ(formatReport(RunFailure::startUp("Requires DOS 2.10 or later")),
              "\r\nRequires DOS 2.10 or later\r\n");
}

// The place a failure is stamped with is the stamped copy's alone: the failure itself keeps its
// own.
TEST(FailureReportTest, TheFailureCarriesThePlaceItIsStampedWith) {
    RunFailure failure = RunFailure::numbered(FailureNumber::FileNotFound).at(Place{7, 1});
    // Stamping a failure that already has a place replaces the place in the new copy but carries
    // the number over, so 53 is still there under step 13.
    RunFailure restamped = failure.at(Place{13, 4});
    EXPECT_EQ(failure.place().step, 7);
    EXPECT_EQ(failure.place().operation, 1);
    EXPECT_EQ(restamped.place().step, 13);
    EXPECT_EQ(restamped.number(), 53);
    EXPECT_EQ(formatReport(failure),
              "\r\nFile not found in module ZELTO    at address 0007:0001\r\n");
}

TEST(FailureReportTest, FailRaisesTheNumberedFailure) {
    try {
        fail(FailureNumber::BadFileName);
        // Reached only if fail comes back. FAIL records the error and leaves the test, so a
        // missing throw cannot pass unnoticed.
        FAIL() << "fail returned";
    } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::Numbered);
        EXPECT_EQ(failure.number(), 64);
        // The caught failure is given its place here, after the throw, and step 10 shows up as
        // 000A.
        EXPECT_EQ(formatReport(failure.at(Place{10, 1})),
                  "\r\nBad file name in module ZELTO    at address 000A:0001\r\n");
    }
}

// The value is written out beside the enumerator instead of being cast from it, so a renumbered
// enumerator fails the test.
struct TextCase {
    FailureNumber number;
    int value;
    std::string text;
};

class FailureTextTest : public ::testing::TestWithParam<TextCase> {};

// The text's words run together: "Path/File access error" as "PathFileAccessError".
std::string failureTextName(const ::testing::TestParamInfo<TextCase>& test) {
    std::string name;
    bool wordStart = true;
    for (char character : test.param.text) {
        // The cast matters because isalnum is undefined for a negative char. Anything that is not
        // a letter or digit is dropped and makes the next kept character a capital: "Device I/O
        // error" becomes "DeviceIOError".
        if (!std::isalnum(static_cast<unsigned char>(character))) {
            wordStart = true;
        } else {
            name += wordStart ? static_cast<char>(std::toupper(character)) : character;
            wordStart = false;
        }
    }
    return name;
}

// Reaches the same text by two routes, from the plain integer and from a RunFailure built with the
// enumerator, so the two cannot drift apart.
TEST_P(FailureTextTest, EachNumberHasItsFixedText) {
    EXPECT_EQ(static_cast<int>(GetParam().number), GetParam().value);
    EXPECT_EQ(failureText(GetParam().value), GetParam().text);
    EXPECT_EQ(RunFailure::numbered(GetParam().number).text(), GetParam().text);
}

// The test names come from the texts, so two rows whose texts differ only in case or punctuation
// could clash.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureTextTest,
    ::testing::Values(TextCase{FailureNumber::IllegalFunctionCall, 5, "Illegal function call"},
                      TextCase{FailureNumber::OutOfMemory, 7, "Out of memory"},
                      TextCase{FailureNumber::OutOfStringSpace, 14, "Out of string space"},
                      TextCase{FailureNumber::DeviceTimeout, 24, "Device timeout"},
                      TextCase{FailureNumber::DeviceFault, 25, "Device fault"},
                      TextCase{FailureNumber::OutOfPaper, 27, "Out of paper"},
                      TextCase{FailureNumber::FileNotFound, 53, "File not found"},
                      TextCase{FailureNumber::BadFileMode, 54, "Bad file mode"},
                      TextCase{FailureNumber::FileAlreadyOpen, 55, "File already open"},
                      TextCase{FailureNumber::DeviceIOError, 57, "Device I/O error"},
                      TextCase{FailureNumber::DiskFull, 61, "Disk full"},
                      TextCase{FailureNumber::InputPastEndOfFile, 62, "Input past end of file"},
                      TextCase{FailureNumber::BadFileName, 64, "Bad file name"},
                      TextCase{FailureNumber::TooManyFiles, 67, "Too many files"},
                      TextCase{FailureNumber::DeviceUnavailable, 68, "Device unavailable"},
                      TextCase{FailureNumber::PermissionDenied, 70, "Permission denied"},
                      TextCase{FailureNumber::DiskNotReady, 71, "Disk not ready"},
                      TextCase{FailureNumber::DiskMediaError, 72, "Disk-media error"},
                      TextCase{FailureNumber::PathFileAccessError, 75, "Path/File access error"},
                      TextCase{FailureNumber::PathNotFound, 76, "Path not found"}),
    failureTextName);

// Whole runs that fail at start, in a directory holding the given data files.
class FailingRun {
  public:
    // The keys are file names inside the new directory and the values their exact bytes.
    // Unqualified testing here is zelto's own support namespace; GoogleTest is reached as
    // ::testing.
    explicit FailingRun(const std::map<std::string, std::string>& files)
        : directory_(testing::makeTemporaryDirectory()) {
        for (const auto& [name, bytes] : files) testing::writeFile(directory_ + "/" + name, bytes);
    }
    // Also removes what the run itself wrote, such as msg.txt or report.txt, and does so when an
    // ASSERT leaves the test early.
    ~FailingRun() { std::filesystem::remove_all(directory_); }

    // The prefix is a command that starts the program in its place, such as a shell that redirects
    // a stream first. Left empty, the program is started directly.
    testing::RunOptions options(std::vector<std::string> prefix = {}) const {
        testing::RunOptions options;
        options.arguments = {"msg.txt"};
        options.directory = directory_;
        options.prefix = std::move(prefix);
        options.environment = {"ZELTO_TEXT=dos"};  // the message holds the DOS form's bytes
        return options;
    }
    const std::string& directory() const { return directory_; }
    // The name must match the argument set in options.
    bool messageExists() const { return std::filesystem::exists(directory_ + "/msg.txt"); }

  private:
    std::string directory_;
};

const std::string kNoEditorFile = "\r\nFile not found in module ZELTO    at address 0005:0001\r\n";
// Starts with its own line break, which after the one ending the report leaves an empty row
// between the two: report on row 3, prompt on row 5.
const std::string kKeyPrompt = "\r\nHit any key to return to system";

struct PipedFailureCase {
    std::string name;
    std::map<std::string, std::string> files;
    std::string report;
};

// GoogleTest finds this by argument type and prints the case by name instead of dumping its bytes.
void PrintTo(const PipedFailureCase& failureCase, std::ostream* out) {
    *out << failureCase.name;
}

class PipedFailureTest : public ::testing::TestWithParam<PipedFailureCase> {};

// Without a terminal the report is all that reaches standard output, and nothing waits.
TEST_P(PipedFailureTest, WritesTheReportAloneToStandardOutput) {
    FailingRun run(GetParam().files);
    testing::PipedRun result = testing::runPiped(run.options());
    // A failed run still exits with 0, so the report is what tells it from a good one.
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, GetParam().report);
    EXPECT_FALSE(run.messageExists());
}

// Several cases lack more than one file, which pins the order of the steps. Without the editor
// file the run stops at 0005:0001 although the taglines are missing too, and an empty editor file
// is noticed at 0006:0001, before the absent tagline file would be at 0007:0001.
INSTANTIATE_TEST_SUITE_P(
    Starts, PipedFailureTest,
    ::testing::Values(
        PipedFailureCase{"NoEditorFile", {{"SIGNTURE.ZL", "sig\r\n"}}, kNoEditorFile},
        PipedFailureCase{"NoSignatureFile",
                         {{"EDITOR.ZL", "true\r\n"}, {"TAGLINES.ZL", "tag\r\n"}},
                         "\r\nFile not found in module ZELTO    at address 0005:0002\r\n"},
        PipedFailureCase{"EmptyEditorFile",
                         {{"EDITOR.ZL", ""}, {"SIGNTURE.ZL", "sig\r\n"}},
                         "\r\nInput past end of file in module ZELTO    at address 0006:0001\r\n"},
        PipedFailureCase{"NoTaglineFile",
                         {{"EDITOR.ZL", "true\r\n"}, {"SIGNTURE.ZL", "sig\r\n"}},
                         "\r\nFile not found in module ZELTO    at address 0007:0001\r\n"}),
    [](const ::testing::TestParamInfo<PipedFailureCase>& param) { return param.param.name; });

// Screen rows are compared at their full 80 columns, so stray characters after the text fail the
// test. Longer text would be cut to 80.
std::string padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

TEST(FailureAtTheConsoleTest, ReportThenKeyPromptThenWaitsForAKey) {
    // Declared before the terminal so that it is destroyed after it, and the directory outlasts
    // the terminal object.
    FailingRun run({});
    testing::PtyTerminal terminal;
    terminal.start(run.options());
    // The prompt is the last thing drawn, so once it shows, the rows above can be read without a
    // race.
    ASSERT_TRUE(terminal.waitForText(5, "Hit any key to return to system"));
    EXPECT_EQ(terminal.rowText(1), padded("Loading, Please Wait . . ."));
    EXPECT_EQ(terminal.rowText(2), padded(""));
    EXPECT_EQ(terminal.rowText(3),
              padded("File not found in module ZELTO    at address 0005:0001"));
    EXPECT_EQ(terminal.rowText(4), padded(""));
    EXPECT_NE(terminal.output().find(kNoEditorFile + kKeyPrompt), std::string::npos);
    ASSERT_TRUE(terminal.waitForKeyWait()) << "the run did not wait for a key";
    terminal.send("q");
    EXPECT_EQ(terminal.waitForExit(), 0);
    // The screen stays, moved up by the fresh line for the shell at the terminal's bottom.
    EXPECT_EQ(terminal.rowText(2),
              padded("File not found in module ZELTO    at address 0005:0001"));
    // Row 5 before the exit, row 4 after it, the same shift by one as the report.
    EXPECT_EQ(terminal.rowText(4), padded("Hit any key to return to system"));
    EXPECT_EQ(terminal.cursorRow(), 25);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    EXPECT_EQ(terminal.rowText(24), padded(""));
    EXPECT_EQ(terminal.rowText(25), padded(""));
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_FALSE(run.messageExists());
}

TEST(FailureAtTheConsoleTest, WithStandardOutputInAFileTheReportGoesThereWithoutAPrompt) {
    FailingRun run({});
    testing::PtyTerminal terminal;
    // With sh -c, the first word after the script becomes $0 and the rest "$@", so the script
    // receives the program and its arguments. exec replaces the shell, leaving the run itself as
    // the process being waited for.
    terminal.start(run.options({"/bin/sh", "-c", "exec \"$0\" \"$@\" >report.txt"}));
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(testing::readFile(run.directory() + "/report.txt"), kNoEditorFile);
    // The loading line reaches the terminal although standard output is a file, and the exact
    // comparison above shows that it is absent from that file.
    EXPECT_NE(terminal.output().find("Loading, Please Wait . . ."), std::string::npos);
    EXPECT_EQ(terminal.output().find("Hit any key"), std::string::npos);
    EXPECT_EQ(terminal.cursorRow(), 25);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
}

TEST(FailureAtTheConsoleTest, WithStandardInputRedirectedTheReportShowsWithoutAPrompt) {
    FailingRun run({});
    testing::PtyTerminal terminal;
    terminal.start(run.options({"/bin/sh", "-c", "exec \"$0\" \"$@\" </dev/null"}));
    // No key is sent, so a run that prompted and waited would not end here.
    EXPECT_EQ(terminal.waitForExit(), 0);
    // Moved up by the fresh line at the end.
    EXPECT_EQ(terminal.rowText(2),
              padded("File not found in module ZELTO    at address 0005:0001"));
    EXPECT_EQ(terminal.output().find("Hit any key"), std::string::npos);
    EXPECT_EQ(terminal.cursorRow(), 25);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
}

// Standard input from a file that ends inside the typed-tagline entry: the report is written at
// the console's cursor, over the main screen, which stays; there is no key prompt.
TEST(FailureAtTheConsoleTest, AReportDuringTheMenuStandsOverTheMainScreen) {
    // The file "keys" becomes standard input: its E opens the tagline entry, and the input ends
    // before a tagline is typed.
    FailingRun run({{"EDITOR.ZL", "true\r\n"},
                    {"SIGNTURE.ZL", "A. User\r\n"},
                    {"TAGLINES.ZL", "Only tagline\r\n"},
                    {"keys", "E"}});
    testing::PtyTerminal terminal;
    terminal.start(run.options({"/bin/sh", "-c", "exec \"$0\" \"$@\" <keys"}));
    EXPECT_EQ(terminal.waitForExit(), 0);
    // The entry's field starts at row 11, column 10; the report's line break goes to row 12. The
    // fresh line for the shell at the terminal's bottom moves all of it up by one.
    const std::string report = "Input past end of file in module ZELTO    at address 000D:0001";
    // Only the report's own length is compared, because the main screen's characters remain to the
    // right of it.
    EXPECT_EQ(terminal.rowText(11).substr(0, report.size()), report);
    EXPECT_NE(terminal.rowText(13).find("<E> To Enter Your Own Tagline"), std::string::npos);
    EXPECT_NE(terminal.rowText(10).find("<=60 Chr."), std::string::npos);
    EXPECT_EQ(terminal.cursorRow(), 25);
    EXPECT_EQ(terminal.cursorColumn(), 1);
    EXPECT_EQ(terminal.rowText(25), padded(""));
    EXPECT_EQ(terminal.output().find("Hit any key"), std::string::npos);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    // The signature added before the failure is kept, and no tagline follows it.
    EXPECT_EQ(testing::readFile(run.directory() + "/msg.txt"), "\r\nA. User\r\n");
}

// The closing write finds the file-size limit after Enter: the report stands over the main
// screen in the console's colour, light grey on black, not in the colour last painted.
TEST(FailureAtTheConsoleTest, AReportAtTheCloseIsWrittenInTheConsolesColour) {
    // ulimit -f counts blocks of 512 bytes, so 8 allows 4096. The message already fills 4090,
    // leaving 6 bytes for a blank line and signature that need 11.
    FailingRun run({{"EDITOR.ZL", "true\r\n"},
                    {"SIGNTURE.ZL", "A. User\r\n"},
                    {"TAGLINES.ZL", "Only tagline\r\n"},
                    {"msg.txt", std::string(4090, 'x')}});
    testing::PtyTerminal terminal;
    terminal.start(run.options({"/bin/sh", "-c", "ulimit -f 8; exec \"$0\" \"$@\""}));
    ASSERT_TRUE(terminal.waitForText(14, "<E> To Enter Your Own Tagline"));
    terminal.send("\r");
    const std::string report = "Disk full in module ZELTO    at address 000F:0002";
    // Read while the run still waits for a key, so the rows have not yet moved up.
    ASSERT_TRUE(terminal.waitForText(16, report));
    EXPECT_EQ(terminal.foregroundAt(16, 1), 7);
    EXPECT_EQ(terminal.backgroundAt(16, 1), 0);
    // find counts from 0, so the title starts in column 21. Finding it on row 1 shows that the
    // main screen was neither cleared nor scrolled.
    EXPECT_EQ(terminal.rowText(1).find("ZELTO 2.0"), 20u);
    ASSERT_TRUE(terminal.waitForText(18, "Hit any key to return to system"));
    ASSERT_TRUE(terminal.waitForKeyWait());  // keys typed during the prompt's pause are dropped
    terminal.send("x");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
}

}  // namespace
}  // namespace zelto
