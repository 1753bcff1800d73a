// `zelto --pick` prints what a run started at the same time offers first: the same seed, draw,
// line and 60-character cut. Both run under libfaketime with the clock frozen at noon, when the
// first draw of ten lines is line 6.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/command_output.h"
#include "support/long_text.h"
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

    // 69 characters, cut after the 60th, inside the run of two-byte ones.
    const std::string kLineSix = "Line six " + testing::repeatedText("\xC3\xA9", 60);
    const std::string kLineSixCut = "Line six " + testing::repeatedText("\xC3\xA9", 51);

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

// Whether the text holds a control character: a byte below 0x20 (the line end apart) or DEL, or
// a character of U+0080-U+009F, the UTF-8 decoded; or a byte that is no UTF-8.
bool holdsControl(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n' && at + 1 == text.size()) continue;
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte >= 0x80 && byte <= 0xBF) return true;  // a byte no character begins with
        if (byte == 0xC2 && at + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
        if (byte >= 0xC0) {
            at += byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        }
    }
    return false;
}

struct ControlCase {
    const char* label;
    const char* form;
    std::string line;
    std::string shown;
};

void PrintTo(const ControlCase& test, std::ostream* out) {
    *out << test.label;
}

class PickedControlTest : public TaglinePickTest,
                          public ::testing::WithParamInterface<ControlCase> {};

// A tagline file holding terminal controls: what the pick prints reaches a shell prompt's
// terminal, so it shows them as the screen does, never as controls.
TEST_P(PickedControlTest, ReachesNoTerminalAsAControl) {
    std::string taglines;
    const std::string lineEnd = std::string(GetParam().form) == "dos" ? "\r\n" : "\n";
    for (int line = 1; line <= 10; ++line) taglines += GetParam().line + lineEnd;
    testing::writeFile(root_ + "/data/TAGLINES.ZL", taglines);
    testing::RunOptions pick = options_;
    pick.arguments = {"--pick"};
    pick.environment.back() = std::string("ZELTO_TEXT=") + GetParam().form;
    const testing::CommandRun picked = testing::runCommand(pick);
    EXPECT_EQ(picked.exitStatus, 0);
    EXPECT_FALSE(holdsControl(picked.output)) << picked.output;
    EXPECT_EQ(picked.output, GetParam().shown + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PickedControlTest,
    ::testing::Values(
        // OSC 52 (a clipboard write) and a screen clear: ESC shows as its arrow, BEL as its dot.
        ControlCase{"OscAndClearInTheUnixForm", "unix", "Hi \x1b]52;c;cm0gLXJmIH4K\x07\x1b[2J",
                    "Hi \xE2\x86\x90]52;c;cm0gLXJmIH4K\xE2\x80\xA2\xE2\x86\x90[2J"},
        // C1 controls in UTF-8: each a stand-in, as on the screen.
        ControlCase{"C1InTheUnixForm", "unix",
                    "CSI \xC2\x9B"
                    "2J and NEL \xC2\x85",
                    "CSI ?2J and NEL ?"},
        // The DOS form's bytes 0x80-0x9F are code page 437 letters; ESC is the arrow there too.
        ControlCase{"CodePage437InTheDosForm", "dos",
                    "\x9B"
                    "2J \x1b[0m caf\x82",
                    "\xC2\xA2"
                    "2J \xE2\x86\x90[0m caf\xC3\xA9"}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace zelto
