/*
 * Runs the whole program on a temporary data folder and checks what the tagline step leaves
 * behind. One test drops the tagline file and looks for traces of the editor and the message. The
 * fixture freezes the clock so that the picks are known, then drives the same Esc, Esc, Enter
 * choice once through a pipe and once at a pseudo-terminal, expecting the same message file from
 * both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// The editor command would create EDITED, so its absence shows that the editor was not started.
// The exit status is 0 even on this failure, which leaves the printed message and the absent files
// to tell it apart.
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
    // Reads the 60 cells of the tagline field, columns 10 to 69 of row 11; the expected texts are
    // padded to match, 6 characters and 54 spaces.
    auto field = [&] {
        std::string text;
        for (int column = 10; column <= 69; ++column) {
            text += static_cast<char>(terminal.glyphAt(11, column));
        }
        return text;
    };
    const std::string lineSix = "line 6" + std::string(54, ' ');
    const std::string lineOne = "line 1" + std::string(54, ' ');
    ASSERT_TRUE(terminal.waitUntil([&] { return field() == lineSix; })) << field();
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitForKeyWait(testing::descendantNamed(terminal.pid(), "zelto")));
    EXPECT_EQ(field(), lineSix);
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitUntil([&] { return field() == lineOne; })) << field();
    terminal.send("\r");
    // The message file is read after the exit, when the program has finished writing it.
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_EQ(message(), kStampedLineOne);
}

}  // namespace
}  // namespace zelto
