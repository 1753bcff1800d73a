#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/file_fixture.h"
#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"
#include "tagline/picker.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

TEST(TaglineRunTest, MissingTaglineFileFailsAtTheFirstPickBeforeTheEditor) {
    const std::string directory = testing::makeTemporaryDirectory();
    testing::writeFile(directory + "/EDITOR.ZL", "touch EDITED\r\n");
    testing::writeFile(directory + "/SIGNTURE.ZL", "sig\r\n");
    testing::RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory;
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "\r\nFile not found in module ZELTO    at address 0007:0001\r\n");
    EXPECT_FALSE(fs::exists(directory + "/EDITED"));
    EXPECT_FALSE(fs::exists(directory + "/msg.txt"));
    EXPECT_FALSE(fs::exists(directory + "/MSG.TXT"));
    fs::remove_all(directory);
}

// With the clock frozen at noon the generator's first three draws pick lines 6, 6 and 1 of ten.
class FrozenNoonRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = testing::makeTemporaryDirectory();
        testing::writeFile(directory_ + "/EDITOR.ZL", "true\r\n");
        testing::writeFile(directory_ + "/SIGNTURE.ZL", "sig\r\n");
        std::string taglines;
        for (int line = 1; line <= 10; ++line) taglines += "line " + std::to_string(line) + "\r\n";
        testing::writeFile(directory_ + "/TAGLINES.ZL", taglines);
        options_.arguments = {"msg.txt"};
        options_.directory = directory_;
        options_.prefix = {"faketime", "-f", "2026-12-22 12:00:00"};
        // The stamp holds the DOS form's bytes, at the terminal too.
        options_.environment = {"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                "ZELTO_TEXT=dos"};
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string message() const { return testing::readFile(directory_ + "/msg.txt"); }

    static constexpr const char* kStampedLineOne =
        "\r\nsig\r\n---\r\n \xFE ZELTO 2.0 \xFE line 1\r\n";

    std::string directory_;
    testing::RunOptions options_;
};

TEST_F(FrozenNoonRunTest, ScriptedEscEscEnterStampsLineOne) {
    options_.input = "\x1b\x1b\r";
    const testing::PipedRun run = testing::runPiped(options_);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(message(), kStampedLineOne);
}

TEST_F(FrozenNoonRunTest, TheTerminalShowsLinesSixSixAndOne) {
    testing::PtyTerminal terminal;
    terminal.start(options_);
    auto field = [&] { return testing::taglineFieldOf(terminal); };
    const std::string lineSix = "line 6" + std::string(54, ' ');
    const std::string lineOne = "line 1" + std::string(54, ' ');
    ASSERT_TRUE(terminal.waitUntil([&] { return field() == lineSix; })) << field();
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitForKeyWait(testing::descendantNamed(terminal.pid(), "zelto")));
    EXPECT_EQ(field(), lineSix);
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitUntil([&] { return field() == lineOne; })) << field();
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_EQ(message(), kStampedLineOne);
}

// The tagline file replaced between two picks of a run, so that it keeps its inode, size and
// time of last change: the run goes on with the clock frozen at noon on a later day, so that the
// ten-line file is old and its count reused, and the second draw is line 6 of ten again. Every
// line the run then offers must be a whole line of the new file, none a piece of one that begins
// where line 6 of the ten began.
struct ReplacedFileCase {
    std::string name;
    void (*replace)(const std::string& file, const std::string& bytes);
};

void PrintTo(const ReplacedFileCase& test, std::ostream* out) {
    *out << test.name;
}

void runTool(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// 81 bytes, as the ten lines, in three lines none of which begins where line 6 of the ten did.
const std::string kThreeOtherLines =
    "new line one is longer\r\n"
    "new line two is longer still, yes\r\n"
    "new line three ends!\r\n";

class ReplacedFileRunTest : public FrozenNoonRunTest,
                            public ::testing::WithParamInterface<ReplacedFileCase> {};

TEST_P(ReplacedFileRunTest, OffersOnlyWholeLinesOfTheNewFile) {
    options_.prefix = {"faketime", "-f", "2027-01-01 12:00:00"};
    // The file's times as the host keeps them, not moved to the faked clock.
    options_.environment.emplace_back("NO_FAKE_STAT=1");
    testing::PtyTerminal terminal;
    terminal.start(options_);
    auto field = [&] { return testing::taglineFieldOf(terminal); };
    auto padded = [](const std::string& line) { return line + std::string(60 - line.size(), ' '); };
    ASSERT_TRUE(terminal.waitUntil([&] { return field() == padded("line 6"); })) << field();
    ASSERT_TRUE(terminal.waitForKeyWait(testing::descendantNamed(terminal.pid(), "zelto")));
    const std::string file = directory_ + "/TAGLINES.ZL";
    GetParam().replace(file, kThreeOtherLines);
    // The draw the run takes next, from a full read of the file as it now is.
    const std::vector<std::string> lines = testing::crLfLinesOf(testing::readFile(file));
    const std::string expected = lines[drawnLineNumber(8'625'018, lines.size()) - 1];
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitUntil([&] { return field() == padded(expected); })) << field();
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_EQ(message(), "\r\nsig\r\n---\r\n \xFE ZELTO 2.0 \xFE " + expected + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplacedFileRunTest,
    ::testing::Values(
        // The other file is made with the tagline file's times; cp -p writes it over the tagline
        // file (the same inode) and gives it those times.
        ReplacedFileCase{"CopiedOverWithCpP",
                         [](const std::string& file, const std::string& bytes) {
                             const std::string other = file + ".new";
                             testing::writeFile(other, bytes);
                             runTool("touch -r '" + file + "' '" + other + "'");
                             runTool("cp -p '" + other + "' '" + file + "'");
                         }},
        ReplacedFileCase{"EditedInPlaceThenTouchR",
                         [](const std::string& file, const std::string& bytes) {
                             const std::string times = file + ".times";
                             testing::writeFile(times, "");
                             runTool("touch -r '" + file + "' '" + times + "'");
                             testing::writeFile(file, bytes);
                             runTool("touch -r '" + times + "' '" + file + "'");
                         }},
        // The host may hand the new file the inode the old one had.
        ReplacedFileCase{"DeletedAndMadeAgain",
                         [](const std::string& file, const std::string& bytes) {
                             const fs::file_time_type time = fs::last_write_time(file);
                             fs::remove(file);
                             testing::writeFile(file, bytes);
                             fs::last_write_time(file, time);
                         }},
        ReplacedFileCase{"RewrittenInPlaceWithItsTimesPutBack",
                         [](const std::string& file, const std::string& bytes) {
                             struct stat before {};
                             ASSERT_EQ(::stat(file.c_str(), &before), 0);
                             testing::writeFile(file, bytes);
                             const timespec times[2] = {before.st_atim, before.st_mtim};
                             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
                         }}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
