// `zelto --add TEXT...`: one tagline appended to the tagline file, in the file's own form and
// line end, over its Ctrl-Z padding, or refused; and two at once lose no line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_output.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// One run of the command and everything it must leave behind. The rows fill the members by
// position, so a new member goes where every row can follow. A refused tagline still names its
// file: there `file` repeats `initial`, which proves that the refusal wrote nothing.
struct AddCase {
    std::string label;
    std::string form;                    // ZELTO_TEXT
    std::optional<std::string> initial;  // the tagline file before; none: missing
    std::vector<std::string> words;      // after --add
    std::string file;                    // the tagline file after
    std::string output;                  // <t> stands for the tagline file's path
    std::string errors;
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for the parameter of a
// failed case; without it the report would show the bytes of the struct.
void PrintTo(const AddCase& test, std::ostream* out) {
    *out << test.label;
}

// The folder is new for each test, so an expected text can name its path only through the mark.
// Each search starts at the front again, so the path itself must not hold "<t>", or the loop would
// not end.
std::string replaced(std::string text, const std::string& path) {
    for (auto at = text.find("<t>"); at != std::string::npos; at = text.find("<t>")) {
        text.replace(at, 3, path);
    }
    return text;
}

// Each test gets a folder of its own, with the data folder inside it, so tests can run side by
// side. The TEST_F tests below share the fixture with the table but have no parameter: GetParam()
// may be called only in the TEST_P.
class TaglineAddTest : public ::testing::TestWithParam<AddCase> {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        // Only the folder is made here, not the tagline file, so that a test can start with the
        // file missing. The command creates the file but not its folder.
        fs::create_directory(root_ + "/data");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Builds a run whose data folder and text form are set by the environment, with the test's
    // root as its working directory. Callers may still change the result, for example by adding a
    // prefix command.
    testing::RunOptions optionsFor(std::vector<std::string> arguments, const std::string& form) {
        testing::RunOptions options;
        options.arguments = std::move(arguments);
        options.directory = root_;
        // ZELTO_HOME must stay the first entry: MissingDataFolderIsNamed replaces it by its index.
        options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=" + form};
        return options;
    }
    // The same spelling as ZELTO_HOME plus the file name, since the messages are compared with
    // this path character for character.
    std::string taglineFile() const { return root_ + "/data/TAGLINES.ZL"; }

    std::string root_;
};

// Runs one row and compares both output streams, the exit status and the file's bytes. Line ends,
// padding and NULs count, so a file that merely reads the same does not pass.
TEST_P(TaglineAddTest, AppendsOrRefusesWithExactBytes) {
    const AddCase& test = GetParam();
    // With no initial content nothing is written, and the command meets a missing file; an empty
    // string instead gives it a file of zero bytes.
    if (test.initial) testing::writeFile(taglineFile(), *test.initial);
    std::vector<std::string> arguments = {"--add"};
    // The words stay separate arguments, as a shell would pass them, so the joining is the
    // command's work: "  Two", "and", "three  " must come out as "Two and three".
    arguments.insert(arguments.end(), test.words.begin(), test.words.end());
    const testing::CommandRun run = testing::runCommand(optionsFor(arguments, test.form));
    EXPECT_EQ(run.output, replaced(test.output, taglineFile()));
    EXPECT_EQ(run.errors, replaced(test.errors, taglineFile()));
    EXPECT_EQ(run.exitStatus, test.status);
    EXPECT_EQ(testing::readFile(taglineFile()), test.file);
}

// 55 letters, one blank and "sixty" make 61 characters, the shortest text that gets the note about
// a run's first 60.
const std::string k61 = std::string(55, 'x') + " sixty";

// Lengths are counted in characters, not bytes: 59 letters and one two-byte letter are 61 bytes
// but 60 characters, and get no note. In the Unix form the file's own line end wins: "One\r\nTwo"
// first gets the CR LF it lacks, then the new line with another. Padding gives way to the text: in
// "One\r\n" with three Ctrl-Z after it, the five bytes of "Two\r\n" cover all three. The row with
// a NUL passes the length 13, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, TaglineAddTest,
    ::testing::Values(
        AddCase{
            "NewLine", "unix", "One\n", {"Two"}, "One\nTwo\n", "Added as line 2 of <t>\n", "", 0},
        AddCase{"WordsJoinedWithOneBlankAndTrimmed",
                "unix",
                "One\n",
                {"  Two", "and", "three  "},
                "One\nTwo and three\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"RepeatedLineWithTrailingBlanksInTheFile",
                "unix",
                "One  \nTwo\n",
                {"One"},
                "One  \nTwo\n",
                "Already line 1 of <t>\n",
                "",
                0},
        AddCase{"RepeatedLineWithTrailingBlanksInTheText",
                "unix",
                "One\nTwo\n",
                {"Two   "},
                "One\nTwo\n",
                "Already line 2 of <t>\n",
                "",
                0},
        AddCase{"LongerThanSixtyIsAddedWhole",
                "unix",
                "",
                {k61},
                k61 + "\n",
                "Added as line 1 of <t> (longer than 60 characters: a run offers its first 60)\n",
                "",
                0},
        AddCase{"SixtyCharactersNeedNoNote",
                "unix",
                "",
                {std::string(59, 'y') + "\xC3\xA9"},
                std::string(59, 'y') + "\xC3\xA9\n",
                "Added as line 1 of <t>\n",
                "",
                0},
        AddCase{"EmptyTextRefused",
                "unix",
                "One\n",
                {"  ", " "},
                "One\n",
                "",
                "zelto: an empty tagline is not added\n",
                1},
        AddCase{"NoTextRefused",
                "unix",
                "One\n",
                {},
                "One\n",
                "",
                "zelto: an empty tagline is not added\n",
                1},
        AddCase{"ControlCharacterRefused",
                "unix",
                "One\n",
                {"Esc \x1b[2J here"},
                "One\n",
                "",
                "zelto: a tagline holding a control character is not added\n",
                1},
        AddCase{"TabRefused",
                "dos",
                "One\r\n",
                {"a\tb"},
                "One\r\n",
                "",
                "zelto: a tagline holding a control character is not added\n",
                1},
        AddCase{"BrokenUtf8Refused",
                "unix",
                "One\n",
                {"Caf\xE9"},
                "One\n",
                "",
                "zelto: a tagline that is not valid UTF-8 is not added\n",
                1},
        AddCase{"CrLfFileInTheUnixForm",
                "unix",
                "One\r\n",
                {"Two"},
                "One\r\nTwo\r\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"NoLastLineEndGetsTheFilesOwn",
                "unix",
                "One\r\nTwo",
                {"Three"},
                "One\r\nTwo\r\nThree\r\n",
                "Added as line 3 of <t>\n",
                "",
                0},
        AddCase{"NoLineEndAtAllGetsLf",
                "unix",
                "One",
                {"Two"},
                "One\nTwo\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"Utf8InTheUnixForm",
                "unix",
                "One\n",
                {"Na\xC3\xAFve \xE2\x82\xAC"},
                "One\nNa\xC3\xAFve \xE2\x82\xAC\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"SubPaddingWrittenOver",
                "dos",
                "One\r\n\x1a\x1a\x1a",
                {"Two"},
                "One\r\nTwo\r\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"SubPaddingAfterALineWithoutEnd",
                "dos",
                "One\x1a",
                {"Two"},
                "One\r\nTwo\r\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"SubBeforeOtherBytesRefused",
                "dos",
                "One\r\n\x1aTwo\r\n",
                {"Three"},
                "One\r\n\x1aTwo\r\n",
                "",
                "zelto: <t>: a Ctrl-Z before its end hides from a run whatever follows it\n",
                1},
        // In the DOS form an LF is part of a line, and so is a CR right after it: the line is
        // ended by the CR after that.
        AddCase{"LfFileInTheDosForm",
                "dos",
                "One\n",
                {"Two"},
                "One\n\r\r\nTwo\r\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"CodePage437InTheDosForm",
                "dos",
                "One\r\n",
                {"Caf\xC3\xA9 \xE2\x96\xA0"},
                "One\r\nCaf\x82 \xFE\r\n",
                "Added as line 2 of <t>\n",
                "",
                0},
        AddCase{"CharacterThatCodePage437LacksRefused",
                "dos",
                "One\r\n",
                {"5 \xE2\x82\xAC"},
                "One\r\n",
                "",
                "zelto: <t>: code page 437, the text of the DOS form, lacks a character of the "
                "tagline; it is not added\n",
                1},
        // The file's bytes are looked through before its lines are compared: a line of code page
        // 437 in the Unix form, and one whose NUL a run drops, are still found.
        AddCase{"CodePage437LineInTheUnixFormIsFound",
                "unix",
                "One\nCaf\x82\n",
                {"Caf\xC3\xA9"},
                "One\nCaf\x82\n",
                "Already line 2 of <t>\n",
                "",
                0},
        AddCase{"LineWithANulIsFound",
                "unix",
                std::string("One\nTag\0line\n", 13),
                {"Tagline"},
                std::string("One\nTag\0line\n", 13),
                "Already line 2 of <t>\n",
                "",
                0},
        AddCase{"LongerThanARunReadsRefused",
                "unix",
                "One\n",
                {std::string(40'000, 'W')},
                "One\n",
                "",
                "zelto: a tagline longer than 32,767 characters, more than a run can read, is not "
                "added\n",
                1},
        AddCase{"LongestARunReadsIsAdded",
                "unix",
                "",
                {std::string(32'767, 'W')},
                std::string(32'767, 'W') + "\n",
                "Added as line 1 of <t> (longer than 60 characters: a run offers its first 60)\n",
                "",
                0},
        AddCase{"MissingFileCreatedInTheUnixForm",
                "unix",
                std::nullopt,
                {"One"},
                "One\n",
                "Created the tagline file <t>\nAdded as line 1 of <t>\n",
                "",
                0},
        AddCase{"MissingFileCreatedInTheDosForm",
                "dos",
                std::nullopt,
                {"One"},
                "One\r\n",
                "Created the tagline file <t>\nAdded as line 1 of <t>\n",
                "",
                0}),
    [](const auto& test) { return test.param.label; });

// A missing data folder is an error, unlike a missing tagline file: the command names the path it
// tried and must not make the folder on the way.
TEST_F(TaglineAddTest, MissingDataFolderIsNamed) {
    testing::RunOptions options = optionsFor({"--add", "One"}, "unix");
    options.environment[0] = "ZELTO_HOME=" + root_ + "/none";
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "zelto: " + root_ + "/none/TAGLINES.ZL: Path not found\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_FALSE(fs::exists(root_ + "/none"));
}

// A write that the host completes only in part is taken back: the file is as it was, padding
// and all.
TEST_F(TaglineAddTest, FullDiskLeavesNothingHalfWritten) {
    // Long enough that the report on standard error, a file too, fits under the limit.
    std::string before;
    // Nine lines of 11 bytes and eleven of 12 make 231 bytes; the four Ctrl-Z after them bring the
    // file to 235.
    for (int line = 1; line <= 20; ++line) before += "Tagline " + std::to_string(line) + "\r\n";
    before += "\x1a\x1a\x1a\x1a";
    testing::writeFile(taglineFile(), before);
    // The run must start with SIGXFSZ at its default, as a shell starts it.
    std::signal(SIGXFSZ, SIG_DFL);
    // The new line takes 29 bytes with its CR LF and starts over the padding at offset 231, so it
    // would end at 260. The limit of 238 lets only seven bytes through: four over the padding and
    // three past the old end. Taking the write back therefore means both restoring bytes and
    // shortening the file.
    testing::RunOptions options = optionsFor({"--add", "A tagline that does not fit"}, "dos");
    options.prefix = {"prlimit", "--fsize=" + std::to_string(before.size() + 3)};
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "zelto: " + taglineFile() + ": Disk full\n");
    // Status 1 with a report also shows that the command outlives SIGXFSZ, whose default course
    // would end it before it could restore the file.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(testing::readFile(taglineFile()), before);
}

TEST_F(TaglineAddTest, FileThatCannotBeWrittenIsNamed) {
    testing::writeFile(taglineFile(), "One\n");
    // Read permission stays, so the command can still look through the lines; it is the writing
    // that must fail.
    fs::permissions(taglineFile(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::RunOptions options = optionsFor({"--add", "Two"}, "unix");
    // Root may write every file: a read-only file needs an ordinary user to be read-only.
    if (::geteuid() == 0) {
        // The user that setpriv switches to owns neither folder, so both are opened for reading
        // and passing through. Otherwise the run could fail on the way to the file, not at the
        // file. Write permission stays with the owner, who removes the tree afterwards.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        fs::permissions(root_ + "/data", fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
        // The supplementary groups are dropped too, so that no right of root's groups remains with
        // the run.
        options.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "zelto: " + taglineFile() + ": Path/File access error\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(testing::readFile(taglineFile()), "One\n");
}

// What was added over the padding is what the next run reads: in a file of one line, the line
// a pick offers.
TEST_F(TaglineAddTest, LineAddedOverPaddingIsPickedNext) {
    testing::writeFile(taglineFile(), std::string(100, '\x1a'));
    // An ASSERT, because without the added line the pick below would tell nothing.
    ASSERT_EQ(testing::runCommand(optionsFor({"--add", "Only one"}, "dos")).exitStatus, 0);
    const testing::CommandRun pick = testing::runCommand(optionsFor({"--pick"}, "dos"));
    // The pick ends its line with LF even in the DOS form, while the file keeps CR LF.
    EXPECT_EQ(pick.output, "Only one\n");
    EXPECT_EQ(pick.exitStatus, 0);
    // Written over, the padding is not cut off: the file is never shortened.
    EXPECT_EQ(testing::readFile(taglineFile()), "Only one\r\n" + std::string(90, '\x1a'));
}

// The line added after a DOS file's lone LF is a line of its own: adding it again finds it, and
// the file holds two taglines.
TEST_F(TaglineAddTest, DosLineAfterALoneLineFeedIsItsOwnLine) {
    // In the DOS form this LF does not end the line but belongs to it. Had the command added its
    // text directly behind it, both would read as one tagline.
    testing::writeFile(taglineFile(), "first tagline\n");
    EXPECT_EQ(testing::runCommand(optionsFor({"--add", "second tagline"}, "dos")).output,
              "Added as line 2 of " + taglineFile() + "\n");
    // The repeated text is found only if the first add closed the line before it, so this checks
    // how the file is read back as well as how it was written.
    EXPECT_EQ(testing::runCommand(optionsFor({"--add", "second tagline"}, "dos")).output,
              "Already line 2 of " + taglineFile() + "\n");
    EXPECT_EQ(testing::runCommand(optionsFor({"--add", "third tagline"}, "dos")).output,
              "Added as line 3 of " + taglineFile() + "\n");
}

// Commands adding at once, many times: each line once, whole, under the lock.
TEST_F(TaglineAddTest, SeveralAtOnceLoseNoLineAndTearNone) {
    // The file exists from the start, so the adders compete only for appending, not for creating
    // it.
    testing::writeFile(taglineFile(), "");
    constexpr int kAdds = 30;
    const std::vector<std::string> names = {"first", "second", "third", "fourth"};
    // Each add is a process of its own, so the adders meet only at the file. Their results are not
    // looked at here: a failed add shows up below as a missing line.
    auto adder = [&](const std::string& name) {
        for (int add = 0; add < kAdds; ++add) {
            testing::runCommand(
                optionsFor({"--add", name + " tagline number " + std::to_string(add)}, "unix"));
        }
    };
    std::vector<std::thread> adders;
    // Four threads with 30 adds each give 120 lines. The name in each text keeps them all
    // different, so none is refused as a repeat.
    for (const std::string& name : names) adders.emplace_back(adder, name);
    // The file may be read only after all adders are done, and a std::thread destroyed before it
    // is joined would end the test program.
    for (std::thread& each : adders) each.join();
    std::set<std::string> expected;
    for (int add = 0; add < kAdds; ++add) {
        for (const std::string& name : names) {
            expected.insert(name + " tagline number " + std::to_string(add));
        }
    }
    std::istringstream file(testing::readFile(taglineFile()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The count catches a line written twice, which the set below would hide.
    EXPECT_EQ(lines.size(), expected.size());
    // Compared as sets, because the order in which the adders get their turns is not fixed. A lost
    // line is missing here, and a torn one matches no expected text.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
}

}  // namespace
}  // namespace zelto
