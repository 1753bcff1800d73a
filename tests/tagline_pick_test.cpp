// `zelto --pick` prints what a run started at the same time offers first: the same seed, draw,
// line and 60-character cut. Both run under libfaketime with the clock frozen at noon, when the
// first draw of ten lines is line 6.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/command_output.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

class TaglinePickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        fs::create_directory(root_ + "/data");
        testing::writeFile(root_ + "/data/EDITOR.ZL", "true\n");
        testing::writeFile(root_ + "/data/SIGNTURE.ZL", "sig\n");
        std::string taglines;
        for (int line = 1; line <= 10; ++line) {
            taglines += line == 6 ? kLineSix : "line " + std::to_string(line);
            taglines += "\n";
        }
        testing::writeFile(root_ + "/data/TAGLINES.ZL", taglines);
        options_.directory = root_;
        options_.prefix = {"faketime", "-f", "2026-12-22 12:00:00"};
        options_.environment = {"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
                                "ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string repeated(const std::string& text, int times) {
        std::string out;
        for (int time = 0; time < times; ++time) out += text;
        return out;
    }
    // 69 characters, cut after the 60th, inside the run of two-byte ones.
    const std::string kLineSix = "Line six " + repeated("\xC3\xA9", 60);
    const std::string kLineSixCut = "Line six " + repeated("\xC3\xA9", 51);

    std::string root_;
    testing::RunOptions options_;
};

TEST_F(TaglinePickTest, PrintsWhatARunOffersFirst) {
    testing::RunOptions pick = options_;
    pick.arguments = {"--pick"};
    const testing::CommandRun picked = testing::runCommand(pick);
    EXPECT_EQ(picked.output, kLineSixCut + "\n");
    EXPECT_EQ(picked.errors, "");
    EXPECT_EQ(picked.exitStatus, 0);

    // The run accepts the first tagline it offers.
    testing::RunOptions run = options_;
    run.arguments = {"msg.txt"};
    run.input = "\r";
    ASSERT_EQ(testing::runPiped(run).exitStatus, 0);
    const std::string stampOpening = " \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 ";
    EXPECT_EQ(testing::readFile(root_ + "/msg.txt"), "\nsig\n---\n" + stampOpening + picked.output);
}

TEST_F(TaglinePickTest, MissingTaglineFileIsNamed) {
    fs::remove(root_ + "/data/TAGLINES.ZL");
    testing::RunOptions pick = options_;
    pick.arguments = {"--pick"};
    const testing::CommandRun picked = testing::runCommand(pick);
    EXPECT_EQ(picked.output, "");
    EXPECT_EQ(picked.errors, "zelto: " + root_ + "/data/TAGLINES.ZL: File not found\n");
    EXPECT_EQ(picked.exitStatus, 1);
}

TEST_F(TaglinePickTest, EmptyFileGivesAnEmptyLine) {
    testing::writeFile(root_ + "/data/TAGLINES.ZL", "");
    testing::RunOptions pick = options_;
    pick.arguments = {"--pick"};
    const testing::CommandRun picked = testing::runCommand(pick);
    EXPECT_EQ(picked.output, "\n");
    EXPECT_EQ(picked.exitStatus, 0);
}

}  // namespace
}  // namespace zelto
