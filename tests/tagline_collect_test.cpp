// `zelto --collect [FILE...]`: the taglines of the stamps in mail and news, decoded as the
// message says, appended to the tagline file once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/command_output.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Feeds messages to `zelto --collect` and compares what it leaves behind: standard output,
// standard error, exit status, the tagline file and the input files. The helpers build the text
// from the inside out: stamp makes a line, message or utf8Message puts headers before a body, and
// inMbox joins messages into a mailbox. A case carries such texts with the results expected of
// them. The fixture supplies a temporary folder, in which the test writes the files and runs the
// program. One further test starts without a tagline file.
struct CollectCase {
    // Becomes part of the test's name, so it takes letters and digits only, and no two cases may
    // share one.
    std::string label;
    std::string form;  // ZELTO_TEXT
    // The tagline file before the run; it is written even when this is empty.
    std::string initial;
    // The files in the test's folder, by name; a name with a slash gets its folders.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;  // after --collect; <r> stands for the folder
    std::string input;                   // standard input
    // Compared byte for byte, so the line ends count: \r\n in the dos form, \n in the unix form.
    std::string file;                    // the tagline file after
    std::string output;                  // <r> stands for the folder
    std::string errors;
    int status = 0;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside CollectCase;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const CollectCase& test, std::ostream* out) {
    *out << test.label;
}

// Puts root in place of each <r>: with root /tmp/t, "<r>/gone.eml" becomes "/tmp/t/gone.eml". The
// search starts again from the front after each replacement, so root must not contain <r> itself
// or the loop would not end.
std::string replaced(std::string text, const std::string& root) {
    for (auto at = text.find("<r>"); at != std::string::npos; at = text.find("<r>")) {
        text.replace(at, 3, root);
    }
    return text;
}

// The headers given must end in a newline of their own. The "\n" added after them then makes the
// empty line that separates headers from body; without it the body would be read as more headers.
std::string message(const std::string& headers, const std::string& body) {
    return "From: Ann <ann@example.org>\n"
           "To: you@example.org\n"
           "Subject: Re: lunch\n"
           "MIME-Version: 1.0\n" +
           headers + "\n" + body;
}

std::string utf8Message(const std::string& body) {
    return message("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n",
                   body);
}

// Each message gets a "From " line before it and a newline after it. As the messages already end
// in a newline, this leaves an empty line before the next "From " line, as the mbox format wants.
std::string inMbox(const std::vector<std::string>& messages) {
    std::string mbox;
    for (const std::string& each : messages) {
        mbox += "From ann@example.org Tue Dec 22 12:00:00 2026\n" + each + "\n";
    }
    return mbox;
}

// Must stay above the message constants: they call stamp while they are being initialised, and
// within a file that happens in the order of definition.
const std::string kSquare = "\xE2\x96\xA0";
// Gives one whole line, with the leading blank and the newline: stamp("Hi") is a blank, the
// square, " ZELTO 2.0 ", the square, " Hi" and a newline. Text put in front of the result
// therefore lands before that blank, which is how "> " turns it into a quoted stamp.
std::string stamp(const std::string& tagline, const std::string& version = "2.0") {
    return " " + kSquare + " ZELTO " + version + " " + kSquare + " " + tagline + "\n";
}

// The stamp follows a signature, so the search has to go on past both the "-- " line and the "---"
// line.
const std::string kPlain = utf8Message("See you.\n\n-- \nAnn\n---\n" + stamp("Plain and simple"));

// A reply that quotes a reply: the stamp quoted twice, quoted-printable, with a soft line break.
const std::string kQuotedTwice = message(
    "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n",
    "Agreed.\n\n> > ---\n> >  =E2=96=A0 ZELTO 2.0 =E2=96=A0 Caf=C3=A9 au lait, n=\no sugar\n"
    ">> =E2=96=A0 ZELTO 2.0 =E2=96=A0 Quoted the other way =\n");

// Only the middle part gives a tagline. The first has no stamp, and the last has one in HTML,
// which must not be collected. The parts differ in encoding too, so each has to be decoded by its
// own headers and not by those of the whole message.
const std::string kBase64 =
    message("Content-Type: multipart/mixed; boundary=\"b1\"\n",
            "--b1\nContent-Type: text/plain; charset=us-ascii\n\nNothing here.\n"
            "--b1\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n"
            "IOKWoCBaRUxUTyAyLjAg4pagIEJhc2UgNjQgaXMgbm8gc2VjcmV0Cg==\n"
            "--b1\nContent-Type: text/html; charset=utf-8\n\n<p> " +
                kSquare + " ZELTO 2.0 " + kSquare + " Not in HTML</p>\n--b1--\n");

// A DOS system's stamp, code page 437 bytes, sent as ISO-8859-1.
const std::string kLatin1 =
    message("Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: 8bit\n",
            "Bonjour.\n---\n \xFE ZELTO 2.0 \xFE Caf\x82 cr\x8Ame\n");

// Five lines, each failing in one way: words before the square, an x before the leading blank, no
// version, an empty tagline, and a tab within the tagline. The case that uses them expects 0
// found.
const std::string kLookAlikes = utf8Message(
    "> He wrote " + kSquare + " ZELTO 2.0 " + kSquare + " not a stamp\n" + "x" + stamp("Nor this") +
    kSquare + " ZELTO " + kSquare + " No version\n" + stamp("") + stamp("Tab\tinside"));

// Every test gets a root of its own with a data folder in it. The tagline file is left for the
// test to write, because NothingFoundCreatesNoFile needs it to be absent.
class TaglineCollectTest : public ::testing::TestWithParam<CollectCase> {
  protected:
    // GetParam must not be called here or in TearDown: the TEST_F below shares this fixture and
    // has no parameter.
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        fs::create_directory(root_ + "/data");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_;
};

// Writes the case's files, runs the program once and compares everything it produced. The
// comparisons are EXPECTs, so one failure still lets the others report, and TearDown removes the
// folder either way.
TEST_P(TaglineCollectTest, AppendsEachNewTaglineOnce) {
    const CollectCase& test = GetParam();
    testing::writeFile(root_ + "/data/TAGLINES.ZL", test.initial);
    for (const auto& [name, content] : test.files) {
        // For "mail/inbox" this makes the mail folder; for a plain name the parent is the root,
        // which exists already, and nothing happens.
        fs::create_directories(fs::path(root_ + "/" + name).parent_path());
        testing::writeFile(root_ + "/" + name, content);
    }
    testing::RunOptions options;
    options.arguments = {"--collect"};
    for (const std::string& argument : test.arguments) {
        // The real folder is known only now, so the cases write <r> and it is filled in here and
        // in the expected output and errors.
        options.arguments.push_back(replaced(argument, root_));
    }
    // Relative names such as "plain.eml" are found from here, and the reports repeat them as they
    // were given.
    options.directory = root_;
    options.input = test.input;
    // ZELTO_HOME leads the program to this test's tagline file, and ZELTO_TEXT sets the form that
    // file is written in.
    options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=" + test.form};
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output, replaced(test.output, root_));
    EXPECT_EQ(run.errors, replaced(test.errors, root_));
    EXPECT_EQ(run.exitStatus, test.status);
    EXPECT_EQ(testing::readFile(root_ + "/data/TAGLINES.ZL"), test.file);
    // Collecting only reads the messages, so every input file must come out with the bytes it went
    // in with.
    for (const auto& [name, content] : test.files) {
        EXPECT_EQ(testing::readFile(root_ + "/" + name), content) << name << " was changed";
    }
}

// In each report the found count is the sum of the counts after it. The mailbox holds three
// stamps, two with the same tagline: 3 found, 2 added, 1 already there. A tagline added from one
// file counts as already there for the next in the same run, as plain.eml and standard input show.
// A missing file or a folder is named on standard error and makes the status 1, yet the readable
// files around it are still collected and only they are counted: three arguments with one missing
// give 2 files.
INSTANTIATE_TEST_SUITE_P(
    Messages, TaglineCollectTest,
    ::testing::Values(
        CollectCase{"PlainMessage",
                    "unix",
                    "Old\n",
                    {{"plain.eml", kPlain}},
                    {"plain.eml"},
                    "",
                    "Old\nPlain and simple\n",
                    "plain.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"QuotedPrintableReplyQuotedTwice",
                    "unix",
                    "",
                    {{"reply.eml", kQuotedTwice}},
                    {"reply.eml"},
                    "",
                    "Caf\xC3\xA9 au lait, no sugar\nQuoted the other way\n",
                    "reply.eml: 2 taglines found: 2 added, 0 already there\n"
                    "2 taglines found in 1 file: 2 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"Base64PartAmongOthers",
                    "unix",
                    "",
                    {{"parts.eml", kBase64}},
                    {"parts.eml"},
                    "",
                    "Base 64 is no secret\n",
                    "parts.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"Iso88591PartOfADosSystem",
                    "unix",
                    "",
                    {{"latin1.eml", kLatin1}},
                    {"latin1.eml"},
                    "",
                    "Caf\xC3\xA9 cr\xC3\xA8me\n",
                    "latin1.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"MboxOfThreeTwoSharingATagline",
                    "unix",
                    "",
                    {{"mail/inbox",
                      inMbox({utf8Message(stamp("Shared one")), utf8Message(stamp("Only here")),
                              utf8Message("> " + stamp("Shared one"))})}},
                    {"mail/inbox"},
                    "",
                    "Shared one\nOnly here\n",
                    "mail/inbox: 3 taglines found: 2 added, 1 already there\n"
                    "3 taglines found in 1 file: 2 added, 1 already there\n",
                    "",
                    0},
        CollectCase{"MaildirFile",
                    "unix",
                    "",
                    {{"Maildir/cur/1766404800.M1P2.host:2,S", kPlain}},
                    {"Maildir/cur/1766404800.M1P2.host:2,S"},
                    "",
                    "Plain and simple\n",
                    "Maildir/cur/1766404800.M1P2.host:2,S: 1 tagline found: 1 added, 0 already "
                    "there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"StandardInput",
                    "unix",
                    "",
                    {},
                    {},
                    kQuotedTwice,
                    "Caf\xC3\xA9 au lait, no sugar\nQuoted the other way\n",
                    "standard input: 2 taglines found: 2 added, 0 already there\n"
                    "2 taglines found in 1 file: 2 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"DashIsStandardInput",
                    "unix",
                    "",
                    {{"plain.eml", kPlain}},
                    {"plain.eml", "-"},
                    kPlain,
                    "Plain and simple\n",
                    "plain.eml: 1 tagline found: 1 added, 0 already there\n"
                    "standard input: 1 tagline found: 0 added, 1 already there\n"
                    "2 taglines found in 2 files: 1 added, 1 already there\n",
                    "",
                    0},
        CollectCase{"StampOfAnotherVersion",
                    "unix",
                    "",
                    {{"old.eml", utf8Message(stamp("From long ago", "1.5b"))}},
                    {"old.eml"},
                    "",
                    "From long ago\n",
                    "old.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"LinesThatOnlyLookLikeStamps",
                    "unix",
                    "Old\n",
                    {{"look.eml", kLookAlikes}},
                    {"look.eml"},
                    "",
                    "Old\n",
                    "look.eml: 0 taglines found: 0 added, 0 already there\n"
                    "0 taglines found in 1 file: 0 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"AlreadyThereWithTrailingBlanks",
                    "dos",
                    "Plain and simple  \r\n",
                    {{"plain.eml", kPlain}},
                    {"plain.eml"},
                    "",
                    "Plain and simple  \r\n",
                    "plain.eml: 1 tagline found: 0 added, 1 already there\n"
                    "1 tagline found in 1 file: 0 added, 1 already there\n",
                    "",
                    0},
        CollectCase{"TextFileThatIsNoMail",
                    "unix",
                    "",
                    {{"notes.txt", "my notes\n  " + stamp("Kept in a text file")}},
                    {"notes.txt"},
                    "",
                    "Kept in a text file\n",
                    "notes.txt: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"DosFormLacksACharacter",
                    "dos",
                    "",
                    {{"euro.eml", utf8Message(stamp("Caf\xC3\xA9") + stamp("5 \xE2\x82\xAC"))}},
                    {"euro.eml"},
                    "",
                    "Caf\x82\r\n",
                    "euro.eml: 2 taglines found: 1 added, 0 already there, 1 not in code page "
                    "437\n"
                    "2 taglines found in 1 file: 1 added, 0 already there, 1 not in code page "
                    "437\n",
                    "",
                    0},
        CollectCase{
            "UnreadableFileAmongReadableOnes",
            "unix",
            "",
            {{"a.eml", utf8Message(stamp("From a"))}, {"b.eml", utf8Message(stamp("From b"))}},
            {"a.eml", "<r>/gone.eml", "b.eml"},
            "",
            "From a\nFrom b\n",
            "a.eml: 1 tagline found: 1 added, 0 already there\n"
            "b.eml: 1 tagline found: 1 added, 0 already there\n"
            "2 taglines found in 2 files: 2 added, 0 already there\n",
            "zelto: <r>/gone.eml: File not found\n",
            1},
        CollectCase{"FolderGivenForAFile",
                    "unix",
                    "",
                    {{"Maildir/new/x", kPlain}},
                    {"Maildir/new"},
                    "",
                    "",
                    "0 taglines found in 0 files: 0 added, 0 already there\n",
                    "zelto: Maildir/new: Path/File access error\n",
                    1}),
    [](const auto& test) { return test.param.label; });

// Nothing found: the tagline file is not even created.
TEST_F(TaglineCollectTest, NothingFoundCreatesNoFile) {
    // No tagline file is written first, so if one exists after the run, the program made it.
    testing::writeFile(root_ + "/none.eml", utf8Message("No stamp.\n"));
    testing::RunOptions options;
    options.arguments = {"--collect", "none.eml"};
    options.directory = root_;
    options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output,
              "none.eml: 0 taglines found: 0 added, 0 already there\n"
              "0 taglines found in 1 file: 0 added, 0 already there\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(fs::exists(root_ + "/data/TAGLINES.ZL"));
}

}  // namespace
}  // namespace zelto
