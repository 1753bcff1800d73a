// Whole runs and the text form: how it is chosen, and what each form reads, writes and shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::RunOptions;

RunOptions optionsIn(const std::string& directory, std::vector<std::string> arguments,
                     std::vector<std::string> environment) {
    RunOptions options;
    options.directory = directory;
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return options;
}

// An unknown ZELTO_TEXT ends the run before anything: no bell, no loading line, nothing made.
TEST(TextFormRunTest, AnUnknownSettingIsAStartUpFailureNamingBothValues) {
    std::string directory = testing::makeTemporaryDirectory();
    for (const char* setting : {"ZELTO_TEXT=utf-8", "ZELTO_TEXT=latin1", "ZELTO_TEXT= dos"}) {
        testing::PipedRun run = testing::runPiped(optionsIn(directory, {"msg.txt"}, {setting}));
        EXPECT_EQ(run.exitStatus, 0) << setting;
        EXPECT_EQ(run.output, "\r\nZELTO_TEXT must be dos or unix\r\n") << setting;
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    std::filesystem::remove_all(directory);
}

struct HelpCase {
    std::string name;
    std::vector<std::string> environment;
    std::string formLine;
};

class TextFormHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(TextFormHelpTest, HelpSaysWhichFormIsInUseAndWhy) {
    RunOptions options = optionsIn("", {"--help"}, GetParam().environment);
    options.unset = {"ZELTO_TEXT", "LC_ALL", "LC_CTYPE", "LANG"};
    testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("\nText form: " + GetParam().formLine + "\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Set ZELTO_TEXT=unix or ZELTO_TEXT=dos to choose"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TextFormHelpTest,
    ::testing::Values(
        HelpCase{"Utf8Locale", {"LANG=C.UTF-8"}, "unix (the locale's character set is UTF-8)"},
        HelpCase{"CLocale",
                 {"LC_ALL=C"},
                 "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        HelpCase{"NoLocale", {}, "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        HelpCase{"LcAllOverLang",
                 {"LANG=C.UTF-8", "LC_ALL=C"},
                 "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        HelpCase{"DosChosen", {"LANG=C.UTF-8", "ZELTO_TEXT=dos"}, "dos (ZELTO_TEXT=dos)"},
        HelpCase{"UnixChosenInCapitals", {"LC_ALL=C", "ZELTO_TEXT=UNIX"}, "unix (ZELTO_TEXT=unix)"},
        HelpCase{"EmptySettingLeavesItToTheLocale",
                 {"LANG=C.UTF-8", "ZELTO_TEXT="},
                 "unix (the locale's character set is UTF-8)"},
        HelpCase{"UnknownSetting", {"ZELTO_TEXT=cp437"}, "ZELTO_TEXT must be dos or unix"}),
    [](const auto& test) { return test.param.name; });

// A run directory for the Unix form: the message and the data files have LF line ends and
// UTF-8, as a mail client and an editor on this host write them.
class UnixRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = testing::makeTemporaryDirectory();
        write("EDITOR.ZL", "true\n");
        write("SIGNTURE.ZL", "-- \nJ\xc3\xb6rg\n");
        write("TAGLINES.ZL", "Na\xc3\xafve caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 tagline\n");
        write("msg.txt", "Caf\xc3\xa9 body\n");
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    void write(const std::string& name, const std::string& bytes) {
        testing::writeFile(directory_ + "/" + name, bytes);
    }
    std::string message() const { return testing::readFile(directory_ + "/msg.txt"); }
    RunOptions options(std::vector<std::string> environment = {}) const {
        return optionsIn(directory_, {"msg.txt"}, std::move(environment));
    }
    // Waits for the menu: the hint on row 14, the cursor hidden and the run waiting for a key.
    static ::testing::AssertionResult waitForMenu(testing::PtyTerminal& terminal) {
        auto shown = terminal.waitUntil([&] {
            return terminal.rowText(14).find("<E> To Enter Your Own Tagline") !=
                       std::string::npos &&
                   !terminal.cursorVisible();
        });
        if (!shown) return shown;
        return terminal.waitForKeyWait(testing::descendantNamed(terminal.pid(), "zelto"));
    }

    std::string directory_;
};

// Row 11 of the menu with the field showing the text (UTF-8, one cell a character).
std::string fieldRow(const std::string& field, std::size_t cells) {
    return "\xe2\x96\x91\xe2\x94\x82 Tag:  " + field + std::string(60 - cells, ' ') +
           std::string(9, ' ') + "\xe2\x94\x82\xe2\x96\x91";
}

const std::string kUnixAdditions = "\n-- \nJ\xc3\xb6rg\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 ";

// The field shows the tagline's characters, each in one cell; the two wide ones show as one
// stand-in cell each, so the box's right edge stays in columns 79 and 80.
TEST_F(UnixRunTest, AUtf8TaglineShowsItsCharactersAndTheBoxStaysWhole) {
    testing::PtyTerminal terminal;
    terminal.start(options());
    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_EQ(terminal.rowText(11), fieldRow("Na\xc3\xafve caf\xc3\xa9 ?? tagline", 21));
    EXPECT_EQ(terminal.glyphAt(11, 21), U'?');
    EXPECT_EQ(terminal.glyphAt(11, 22), U'?');
    EXPECT_EQ(terminal.glyphAt(11, 23), U' ');
    for (int row : {8, 15}) EXPECT_EQ(terminal.glyphAt(row, 79), row == 8 ? U'┐' : U'┘');
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions +
                             "Na\xc3\xafve caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 tagline\n");
}

const std::string kTyped =
    "Caf\xc3\xa9 \xc3\xbc"
    "ber 5\xe2\x82\xac";

TEST_F(UnixRunTest, ATypedTaglineIsShownAndStampedInUtf8) {
    testing::PtyTerminal terminal;
    terminal.start(options());
    ASSERT_TRUE(waitForMenu(terminal));
    terminal.send("E");
    ASSERT_TRUE(terminal.waitForText(11, "<=60 Chr."));
    terminal.send(kTyped + "\r");
    ASSERT_TRUE(terminal.waitForText(14, "<E> To Enter"));
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.rowText(11) == fieldRow(kTyped, 12); }));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + kTyped + "\n");
}

// Keys piped in: a whole UTF-8 character is one key.
TEST_F(UnixRunTest, APipedTaglineIsTakenAsItsCharacters) {
    RunOptions piped = options({"ZELTO_TEXT=unix"});
    piped.input = "E" + kTyped + "\r\r";
    EXPECT_EQ(testing::runPiped(piped).exitStatus, 0);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + kTyped + "\n");
}

// The same run in the DOS form keeps the old bytes: CR LF, 0xFE and the code page 437 bytes of
// what was typed, whatever the message's own line ends; the signature's LF lines are one line.
TEST_F(UnixRunTest, TheDosFormWritesCodePage437WithCrLf) {
    RunOptions piped = options({"ZELTO_TEXT=dos"});
    piped.input =
        "E"
        "Caf\x82 \x81"
        "ber 5\r\r";
    EXPECT_EQ(testing::runPiped(piped).exitStatus, 0);
    EXPECT_EQ(message(),
              "Caf\xc3\xa9 body\n\r\n-- \nJ\xc3\xb6rg\n\r\n---\r\n \xfe ZELTO 2.0 \xfe "
              "Caf\x82 \x81"
              "ber 5\r\n");
}

// A tagline file written with LF line ends offers its lines one by one. With the clock frozen
// at noon the first three draws of ten lines are lines 6, 6 and 1.
TEST_F(UnixRunTest, AnLfTaglineFileOffersItsLinesOneByOne) {
    std::string taglines;
    for (int line = 1; line <= 10; ++line) taglines += "line " + std::to_string(line) + "\n";
    write("TAGLINES.ZL", taglines);
    RunOptions frozen = options({"TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    frozen.prefix = {"faketime", "-f", "2026-12-22 12:00:00"};
    testing::PtyTerminal terminal;
    terminal.start(frozen);
    ASSERT_TRUE(waitForMenu(terminal));
    EXPECT_EQ(terminal.rowText(11), fieldRow("line 6", 6));
    EXPECT_EQ(terminal.rowText(12).substr(0, 6), "\xe2\x96\x91\xe2\x94\x82");  // nothing ran over
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitForKeyWait(testing::descendantNamed(terminal.pid(), "zelto")));
    EXPECT_EQ(terminal.rowText(11), fieldRow("line 6", 6));
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.rowText(11) == fieldRow("line 1", 6); }));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + "line 1\n");
}

}  // namespace
}  // namespace zelto
