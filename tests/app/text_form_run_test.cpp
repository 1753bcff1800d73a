// Whole runs and the text form: how it is chosen, and what each form reads, writes and shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/long_text.h"
#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::LongText;
using testing::repeatedText;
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

constexpr const char* kDefaultForm =
    "unix (the default, whatever the locale; ZELTO_TEXT=dos gives the DOS form)";

class TextFormCheckTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(TextFormCheckTest, CheckSaysWhichFormIsInUseAndWhy) {
    RunOptions options = optionsIn("", {"--check"}, GetParam().environment);
    options.unset = {"ZELTO_TEXT", "LC_ALL", "LC_CTYPE", "LANG"};
    testing::PipedRun run = testing::runPiped(options);
    EXPECT_NE(run.output.find("\nText form:      " + GetParam().formLine + "\n"), std::string::npos)
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TextFormCheckTest,
    ::testing::Values(
        HelpCase{"Utf8Locale", {"LANG=C.UTF-8"}, kDefaultForm},
        HelpCase{"CLocale", {"LC_ALL=C"}, kDefaultForm}, HelpCase{"NoLocale", {}, kDefaultForm},
        HelpCase{"UninstalledUtf8Locale", {"LANG=en_US.UTF-8"}, kDefaultForm},
        HelpCase{"CharacterSetAlone", {"LC_CTYPE=UTF-8"}, kDefaultForm},
        HelpCase{"DosChosen", {"LANG=C.UTF-8", "ZELTO_TEXT=dos"}, "dos (ZELTO_TEXT=dos)"},
        HelpCase{"UnixChosenInCapitals", {"LC_ALL=C", "ZELTO_TEXT=UNIX"}, "unix (ZELTO_TEXT=unix)"},
        HelpCase{"EmptySettingIsTheDefault", {"LC_ALL=C", "ZELTO_TEXT="}, kDefaultForm},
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

// The cells that characters take, as the field shows them: two for a wide one, none for a mark.
std::size_t cellsOf(const std::u32string& characters) {
    std::size_t cells = 0;
    for (char32_t character : characters) {
        if (character >= 0x1100 && (character < 0x2000 || character >= 0x2E80)) {
            cells += 2;
        } else if (character != 0x200D && (character < 0x300 || character > 0x36F)) {
            cells += 1;
        }
    }
    return cells;
}

// Row 11 of the menu with the field showing the text (UTF-8) in so many cells.
std::string fieldRow(const std::string& field, std::size_t cells) {
    return "\xe2\x96\x91\xe2\x94\x82 Tag:  " + field + std::string(60 - cells, ' ') +
           std::string(9, ' ') + "\xe2\x94\x82\xe2\x96\x91";
}

const std::string kUnixAdditions = "\n-- \nJ\xc3\xb6rg\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 ";

// The field shows the tagline's characters in the cells a terminal gives them, two for each wide
// letter, so the box's right edge stays in columns 79 and 80.
TEST_F(UnixRunTest, AUtf8TaglineShowsItsCharactersAndTheBoxStaysWhole) {
    testing::PtyTerminal terminal;
    terminal.start(options());
    ASSERT_TRUE(waitForMenu(terminal)) << terminal.rowText(11);
    EXPECT_EQ(terminal.rowText(11),
              fieldRow("Na\xc3\xafve caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 tagline", 23));
    EXPECT_EQ(terminal.charactersAt(11, 21), U"中");
    EXPECT_EQ(terminal.charactersAt(11, 22), U"");
    EXPECT_EQ(terminal.charactersAt(11, 23), U"文");
    EXPECT_EQ(terminal.charactersAt(11, 25), U" ");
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

// A pipe has no Esc delay: a character whose second byte comes 200 ms after its first is still
// one character, typed and stamped as its UTF-8 bytes.
TEST_F(UnixRunTest, APipedCharacterWhoseBytesComeApartIsOneCharacter) {
    RunOptions piped = options({"ZELTO_TEXT=unix"});
    piped.input = "Ecaf\xc3";
    piped.inputAfterPauses = {"\xa9\r\r"};
    EXPECT_EQ(testing::runPiped(piped).exitStatus, 0);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + "caf\xc3\xa9\n");
}

const std::string kEuro = "\xe2\x82\xac";

// A line of 11,000 euro signs is 33,000 bytes, but 11,000 characters: taken in the Unix form,
// the signature line copied whole, the tagline offered and stamped as its first 60.
TEST_F(UnixRunTest, ALineOfElevenThousandEuroSignsIsTaken) {
    const std::string line = repeatedText(kEuro, 11000);
    write("SIGNTURE.ZL", "-- \n" + line + "\n");
    write("TAGLINES.ZL", line + "\n");
    RunOptions piped = options({"ZELTO_TEXT=unix"});
    piped.input = "\r";
    const testing::PipedRun run = testing::runPiped(piped);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n\n-- \n" + line +
                             "\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 " +
                             repeatedText(kEuro, 60) + "\n");
}

// A data file line of more characters than a text holds fails the run where the file is read,
// as it always did; in the DOS form a byte is a character.
struct TooLongLineCase {
    std::string name;
    std::string form;
    std::string file;
    LongText line;
    std::string failure;
};

void PrintTo(const TooLongLineCase& test, std::ostream* out) {
    *out << test.name;
}

class TooLongLineRunTest : public UnixRunTest,
                           public ::testing::WithParamInterface<TooLongLineCase> {};

TEST_P(TooLongLineRunTest, FailsWhereTheFileIsRead) {
    write(GetParam().file, GetParam().line.text() + "\n");
    RunOptions piped = options({"ZELTO_TEXT=" + GetParam().form});
    piped.input = "\r";
    const testing::PipedRun run = testing::runPiped(piped);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "\r\nIllegal function call in module ZELTO    at address " +
                              GetParam().failure + "\r\n");
    EXPECT_EQ(message().substr(0, 11), "Caf\xc3\xa9 body\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TooLongLineRunTest,
    ::testing::Values(
        TooLongLineCase{
            "UnixTaglineOf32768Letters", "unix", "TAGLINES.ZL", {"t", 32768}, "0007:0001"},
        TooLongLineCase{
            "UnixTaglineOf32768EuroSigns", "unix", "TAGLINES.ZL", {kEuro, 32768}, "0007:0001"},
        TooLongLineCase{"UnixSignatureLineOf32768EuroSigns",
                        "unix",
                        "SIGNTURE.ZL",
                        {kEuro, 32768},
                        "000C:0001"},
        TooLongLineCase{
            "DosTaglineOf11000EuroSigns", "dos", "TAGLINES.ZL", {kEuro, 11000}, "0007:0001"}),
    [](const auto& test) { return test.param.name; });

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

// The form is the Unix one whatever the locale says; only ZELTO_TEXT=dos gives the DOS form.
// The data files have CR LF line ends and the message LF ones, so each form's bytes show.
struct FormCase {
    std::string name;
    std::vector<std::string> environment;
    std::string message;
};

void PrintTo(const FormCase& form, std::ostream* out) {
    *out << form.name;
}

class FormChoiceRunTest : public ::testing::TestWithParam<FormCase> {};

const std::string kUnixMessage =
    "Hello\n\n-- \nA. User\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 First tagline\n";
const std::string kDosMessage =
    "Hello\n\r\n-- \r\nA. User\r\n---\r\n \xfe ZELTO 2.0 \xfe First tagline\r\n";

TEST_P(FormChoiceRunTest, WritesTheMessageInTheFormChosen) {
    std::string directory = testing::makeTemporaryDirectory();
    testing::writeFile(directory + "/EDITOR.ZL", "true\r\n");
    testing::writeFile(directory + "/SIGNTURE.ZL", "-- \r\nA. User\r\n");
    testing::writeFile(directory + "/TAGLINES.ZL", "First tagline\r\n");
    testing::writeFile(directory + "/msg.txt", "Hello\n");
    RunOptions options = optionsIn(directory, {"msg.txt"}, GetParam().environment);
    options.environment.push_back("ZELTO_HOME=" + directory);
    options.unset = {"LANG", "LC_ALL", "LC_CTYPE"};
    bool chosen = false;
    for (const auto& entry : GetParam().environment)
        chosen = chosen || entry.starts_with("ZELTO_TEXT");
    if (!chosen) options.unset.push_back("ZELTO_TEXT");
    options.input = "\r";
    EXPECT_EQ(testing::runPiped(options).exitStatus, 0);
    EXPECT_EQ(testing::readFile(directory + "/msg.txt"), GetParam().message);
    std::filesystem::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FormChoiceRunTest,
    ::testing::Values(
        FormCase{"NoLocale", {}, kUnixMessage}, FormCase{"CLocale", {"LC_ALL=C"}, kUnixMessage},
        FormCase{"UninstalledUtf8Locale", {"LANG=xx_YY.UTF-8"}, kUnixMessage},
        FormCase{"CharacterSetAlone", {"LC_CTYPE=UTF-8"}, kUnixMessage},
        FormCase{"Utf8Locale", {"LANG=C.UTF-8"}, kUnixMessage},
        FormCase{"DosChosen", {"ZELTO_TEXT=dos"}, kDosMessage},
        FormCase{"DosChosenInAUtf8Locale", {"ZELTO_TEXT=dos", "LANG=C.UTF-8"}, kDosMessage}),
    [](const auto& test) { return test.param.name; });

// A byte-order mark that an editor of another system put before each data file is no text: the
// editor command still runs, the signature separator stays "-- " and the stamp carries none.
TEST_F(UnixRunTest, AByteOrderMarkBeforeEachDataFileIsDropped) {
    const std::string kMark = "\xef\xbb\xbf";
    write("EDITOR.ZL", kMark + "echo edited >>\n");
    write("SIGNTURE.ZL", kMark + "-- \nJ\xc3\xb6rg\n");
    write("TAGLINES.ZL", kMark + "First tagline\n");
    RunOptions piped = options({"ZELTO_TEXT=unix", "ZELTO_HOME=" + directory_});
    piped.input = "\r";
    EXPECT_EQ(testing::runPiped(piped).exitStatus, 0);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\nedited\n" + kUnixAdditions + "First tagline\n");
}

// The DOS form keeps every byte: the mark is text there, as the original read it.
TEST_F(UnixRunTest, TheDosFormKeepsAByteOrderMark) {
    write("SIGNTURE.ZL", "\xef\xbb\xbfsig\r\n");
    write("TAGLINES.ZL", "\xef\xbb\xbftag\r\n");
    RunOptions piped = options({"ZELTO_TEXT=dos", "ZELTO_HOME=" + directory_});
    piped.input = "\r";
    EXPECT_EQ(testing::runPiped(piped).exitStatus, 0);
    EXPECT_EQ(message(),
              "Caf\xc3\xa9 body\n\r\n\xef\xbb\xbfsig\r\n---\r\n \xfe ZELTO 2.0 \xfe "
              "\xef\xbb\xbftag\r\n");
}

// Taglines of wide and combining characters in the field, as libvterm shows them: the cells
// from column 10 on, one after the other, and the box's right edge where it belongs. The stamp
// carries the tagline unchanged.
struct WideCase {
    std::string name;
    std::string tagline;   // UTF-8
    std::u32string field;  // the characters of columns 10-69, wide ones once
};

void PrintTo(const WideCase& wide, std::ostream* out) {
    *out << wide.name;
}

class WideTaglineTest : public UnixRunTest, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideTaglineTest, ShowsItsCellsInsideTheBox) {
    write("TAGLINES.ZL", GetParam().tagline + "\n");
    testing::PtyTerminal terminal;
    terminal.start(options({"ZELTO_HOME=" + directory_}));
    ASSERT_TRUE(waitForMenu(terminal)) << terminal.rowText(11);
    std::u32string shown;
    for (int column = 10; column <= 69; ++column) shown += terminal.charactersAt(11, column);
    EXPECT_EQ(shown, GetParam().field + std::u32string(60 - cellsOf(GetParam().field), U' '));
    for (int column = 70; column <= 78; ++column) {
        EXPECT_EQ(terminal.charactersAt(11, column), U" ") << column;
        EXPECT_EQ(terminal.backgroundAt(11, column), 7) << column;
    }
    EXPECT_EQ(terminal.charactersAt(11, 79), U"│");
    EXPECT_EQ(terminal.charactersAt(11, 80), U"░");
    for (int row = 9; row <= 14; ++row) EXPECT_EQ(terminal.charactersAt(row, 79), U"│") << row;
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + GetParam().tagline + "\n");
}

const std::string kFiftyNine(59, 'a');

INSTANTIATE_TEST_SUITE_P(
    Taglines, WideTaglineTest,
    ::testing::Values(
        WideCase{"Japanese",
                 "\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\xae\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88: "
                 "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                 U"漢字のテスト: 日本語"},
        WideCase{"CombiningAcute", "cafe\xcc\x81 au lait", U"cafe\u0301 au lait"},
        // Drawn apart, the joiner not sent.
        WideCase{"ZeroWidthJoinerEmoji", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb at work",
                 U"\U0001F469\U0001F4BB at work"},
        WideCase{"WideAtTheFieldsEnd", kFiftyNine + "\xe4\xb8\xad",
                 std::u32string(59, U'a') + U"?"},
        // Reserved in a block whose code points a terminal may draw two cells wide: never sent,
        // the stand-in takes its one cell.
        WideCase{"ReservedWideCodePoint", "a\xef\xab\x9a b", U"a? b"}),
    [](const auto& test) { return test.param.name; });

// A mark that is newer than the terminal's tables (U+0ECE, of Unicode 15) joins its letter's
// cell in ZELTO's cells; a terminal that does not know it draws it in a cell of its own. That
// cell is drawn again, so the rest of the field and the box stand where they belong, and the
// stamp carries the mark.
TEST_F(UnixRunTest, AMarkTheTerminalDoesNotKnowShiftsNothing) {
    const std::string tagline = "\xe0\xba\x81\xe0\xbb\x8e b \xe4\xb8\xad\xe0\xbb\x8e c";
    write("TAGLINES.ZL", tagline + "\n");
    testing::PtyTerminal terminal;
    terminal.start(options({"ZELTO_HOME=" + directory_}));
    ASSERT_TRUE(waitForMenu(terminal)) << terminal.rowText(11);
    // The letter, with the mark when the terminal knows it.
    EXPECT_EQ(terminal.charactersAt(11, 10).substr(0, 1), U"\u0E81");
    std::u32string shown;
    for (int column = 11; column <= 69; ++column) {
        std::u32string characters = terminal.charactersAt(11, column);
        if (column == 14 && characters == U"\u4E2D\u0ECE") characters = U"\u4E2D";
        shown += characters;
    }
    EXPECT_EQ(shown, U" b \u4E2D c" + std::u32string(52, U' '));
    for (int column = 70; column <= 78; ++column) {
        EXPECT_EQ(terminal.charactersAt(11, column), U" ") << column;
    }
    EXPECT_EQ(terminal.charactersAt(11, 79), U"│");
    EXPECT_EQ(terminal.charactersAt(11, 80), U"░");
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + tagline + "\n");
}

// A code point that no character holds yet shows as the stand-in, whatever width a terminal
// would give it (U+FADA lies in a block that terminals draw two cells wide): its bytes never
// reach the terminal, typed or offered, and the message gets them unchanged.
TEST_F(UnixRunTest, AnUnassignedCodePointNeverReachesTheTerminal) {
    const std::string unassigned = "\xef\xab\x9a";
    write("TAGLINES.ZL", "a" + unassigned + "b\n");
    testing::PtyTerminal terminal;
    terminal.start(options({"ZELTO_HOME=" + directory_}));
    ASSERT_TRUE(waitForMenu(terminal)) << terminal.rowText(11);
    EXPECT_EQ(terminal.rowText(11), fieldRow("a?b", 3));
    terminal.send("E");
    ASSERT_TRUE(terminal.waitForText(11, "<=60 Chr."));
    terminal.send("x" + unassigned + "y");
    ASSERT_TRUE(terminal.waitForKeyWait());
    EXPECT_EQ(terminal.charactersAt(11, 10), U"x");
    EXPECT_EQ(terminal.charactersAt(11, 11), U"?");
    EXPECT_EQ(terminal.charactersAt(11, 12), U"y");
    EXPECT_EQ(terminal.cursorColumn(), 13);
    terminal.send("\r");
    ASSERT_TRUE(waitForMenu(terminal));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(terminal.output().find(unassigned), std::string::npos);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions + "x" + unassigned + "y\n");
}

// The same mark typed into the line entry, key by key: what is typed after it stands in the
// next cell, where the cursor is.
TEST_F(UnixRunTest, TypingAMarkTheTerminalDoesNotKnowShiftsNothing) {
    testing::PtyTerminal terminal;
    terminal.start(options({"ZELTO_HOME=" + directory_}));
    ASSERT_TRUE(waitForMenu(terminal)) << terminal.rowText(11);
    terminal.send("E");
    ASSERT_TRUE(terminal.waitForText(11, "<=60 Chr."));
    for (const char* key :
         {"\xe0\xba\x81", "\xe0\xbb\x8e", "b", "\xe4\xb8\xad", "\xe0\xbb\x8e", "c"}) {
        terminal.send(key);
        ASSERT_TRUE(terminal.waitForKeyWait()) << key;
    }
    EXPECT_EQ(terminal.charactersAt(11, 10).substr(0, 1), U"\u0E81");
    EXPECT_EQ(terminal.charactersAt(11, 11), U"b");
    EXPECT_EQ(terminal.charactersAt(11, 12).substr(0, 1), U"\u4E2D");
    EXPECT_EQ(terminal.charactersAt(11, 14), U"c");
    EXPECT_EQ(terminal.charactersAt(11, 15), U" ");
    EXPECT_EQ(terminal.cursorColumn(), 15);
    terminal.send("\r");
    ASSERT_TRUE(waitForMenu(terminal));
    terminal.send("\r");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(message(), "Caf\xc3\xa9 body\n" + kUnixAdditions +
                             "\xe0\xba\x81\xe0\xbb\x8e"
                             "b\xe4\xb8\xad\xe0\xbb\x8e"
                             "c\n");
}

}  // namespace
}  // namespace zelto
