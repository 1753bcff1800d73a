// `zelto --collect [FILE...]`: the taglines of the stamps in mail and news, decoded as the
// message says, appended to the tagline file once each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/command_output.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The rows are braced lists filled in by position, so a field added,
// removed or moved here shifts the values of each row. Several neighbours share the type
// std::string, so two of them swapped would still compile and only fail at run time.
struct CollectCase {
    std::string label;
    // The rows use "unix" and "dos". Under "dos" the tagline file is expected in code page 437
    // with CR LF line ends: the row with "Caf\xC3\xA9" in the mail expects "Caf\x82\r\n" in the
    // file.
    std::string form;  // ZELTO_TEXT
    // Written before the run even when it is empty, so in the table the tagline file exists from
    // the start.
    std::string initial;
    // The files in the test's folder, by name; a name with a slash gets its folders.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;  // after --collect; <r> stands for the folder
    std::string input;                   // standard input
    // Compared byte for byte, so line ends and trailing blanks count.
    std::string file;                    // the tagline file after
    std::string output;                  // <r> stands for the folder
    std::string errors;
    // The rows where a named file can't be read set 1. Those where nothing is found, or a tagline
    // is too long or not in the code page, stay at 0.
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of CollectCase. Without it a failing test would show the raw bytes of the
// struct.
void PrintTo(const CollectCase& test, std::ostream* out) {
    *out << test.label;
}

// Puts the test's folder, known only at run time, into the fixed texts of the table. Text without
// the mark comes back as it was.
std::string replaced(std::string text, const std::string& root) {
    // The search starts again from the beginning after each replacement, so root itself must not
    // contain "<r>", or the loop would not end.
    for (auto at = text.find("<r>"); at != std::string::npos; at = text.find("<r>")) {
        text.replace(at, 3, root);
    }
    return text;
}

// The headers must each end with their own line end, because the "\n" added after them is the
// empty line that separates header and body. With a header lacking it, that "\n" would only finish
// the header's line and the body would be read as more headers. The body goes in unchanged,
// already encoded as the headers say.
std::string message(const std::string& headers, const std::string& body) {
    return "From: Ann <ann@example.org>\n"
           "To: you@example.org\n"
           "Subject: Re: lunch\n"
           "MIME-Version: 1.0\n" +
           headers + "\n" + body;
}

// With 8bit the body stands in the message as it is, so a test can write UTF-8 straight into it,
// such as the squares of a stamp.
std::string utf8Message(const std::string& body) {
    return message("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n",
                   body);
}

// Each message gets the "From " line that starts it in an mbox and an empty line after it. Body
// lines are not escaped, so a message passed in must not have a line of its own starting with
// "From " and a blank. The header "From: Ann" is no such line, because of its colon.
std::string inMbox(const std::vector<std::string>& messages) {
    std::string mbox;
    for (const std::string& each : messages) {
        mbox += "From ann@example.org Tue Dec 22 12:00:00 2026\n" + each + "\n";
    }
    return mbox;
}

// U+25A0 in UTF-8. Code page 437 has the same square at 0xFE, the byte that the DOS samples below
// use. It has to be defined ahead of the sample messages: globals of one source file are
// initialised in order, and kPlain already calls stamp(), which reads it.
const std::string kSquare = "\xE2\x96\xA0";
// Builds a whole stamp line: stamp("Hi") is a blank, the square, " ZELTO 2.0 ", the square, " Hi"
// and a line end. The blank in front is part of the form, and callers put "> " or "x" before it to
// make a quoted stamp or a false one. An empty tagline leaves the line ending in a blank after the
// second square.
std::string stamp(const std::string& tagline, const std::string& version = "2.0") {
    return " " + kSquare + " ZELTO " + version + " " + kSquare + " " + tagline + "\n";
}

// The ordinary case, with the stamp below a signature and a "---" line. Several rows and the pipe
// test share it, so a change to its tagline changes what they all expect.
const std::string kPlain = utf8Message("See you.\n\n-- \nAnn\n---\n" + stamp("Plain and simple"));

// A reply that quotes a reply: the stamp quoted twice, quoted-printable, with a soft line break.
const std::string kQuotedTwice = message(
    "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n",
    "Agreed.\n\n> > ---\n> >  =E2=96=A0 ZELTO 2.0 =E2=96=A0 Caf=C3=A9 au lait, n=\no sugar\n"
    ">> =E2=96=A0 ZELTO 2.0 =E2=96=A0 Quoted the other way =\n");

// The expected tagline, "Base 64 is no secret", appears in neither of the two readable parts, so
// it can only come from the decoded middle one. The HTML part holds a well-formed stamp in clear
// text, and the row expects it to be passed over.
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

// Five near misses, none to be collected: words between the quote mark and the square, an "x"
// before the leading blank, no version between the squares (and no blank in front), an empty
// tagline, and a tab inside the tagline. The row starts with "Old" in the tagline file and expects
// that file unchanged.
const std::string kLookAlikes = utf8Message(
    "> He wrote " + kSquare + " ZELTO 2.0 " + kSquare + " not a stamp\n" + "x" + stamp("Nor this") +
    kSquare + " ZELTO " + kSquare + " No version\n" + stamp("") + stamp("Tab\tinside"));

// 50 letters and the 10 characters of " and sixty" make 60, the longest tagline that is still
// collected.
const std::string k60 = std::string(50, 'L') + " and sixty";
// At 61 characters, one past the limit. Used beside k60 in one message, it shows that the limit
// lies exactly between them and that a tagline too long doesn't stop the next from being added.
const std::string k61 = k60 + "!";

// A stamp that the sender's client soft-wrapped: the line broken after a blank, the blank kept.
const std::string kFlowed = message(
    "Content-Type: text/plain; charset=utf-8; format=flowed\nContent-Transfer-Encoding: 8bit\n",
    "Bye.\n---\n " + kSquare + " ZELTO 2.0 " + kSquare +
        " A stamp the client wrapped at its blank, \nbut whole again\n");

// With delsp=yes the blank before the soft line break is dropped as the lines are joined, and so
// is the quote mark of the second line: "Glued to " and "> gether" become "Glued together". In
// kFlowed, which has no delsp, that blank is kept and separates the words.
const std::string kFlowedDelSp =
    message("Content-Type: text/plain; charset=utf-8; format=flowed; delsp=yes\n",
            "> " + kSquare + " ZELTO 2.0 " + kSquare + " Glued to \n> gether\n");

// A DOS system's stamp sent labelled windows-1252: its bytes are code page 437 all the same.
const std::string kWindows1252 =
    message("Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n",
            "---\n \xFE ZELTO 2.0 \xFE caf\x82 na\x8Bve\n");

// Gives each test a folder of its own, whose data folder serves as ZELTO_HOME, so that runs
// neither meet each other's taglines nor the user's own. It also serves plain TEST_F tests, which
// must not call GetParam(): GoogleTest permits that only in a TEST_P.
class TaglineCollectTest : public ::testing::TestWithParam<CollectCase> {
  protected:
    void SetUp() override {
        // Here testing:: is the project's own namespace of test helpers. GoogleTest's is written
        // ::testing, with the leading colons, and the two must not be mixed up.
        root_ = testing::makeTemporaryDirectory();
        // Only the folder is made, not the tagline file, since NothingFoundCreatesNoFile depends
        // on its absence.
        fs::create_directory(root_ + "/data");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_;
};

// Lays out the files of a row, runs the program once and compares what it printed, its status and
// the tagline file. The checks are EXPECT rather than ASSERT, so one failing run shows all its
// differences together.
TEST_P(TaglineCollectTest, AppendsEachNewTaglineOnce) {
    const CollectCase& test = GetParam();
    testing::writeFile(root_ + "/data/TAGLINES.ZL", test.initial);
    for (const auto& [name, content] : test.files) {
        // For a name like "mail/inbox" this makes the folder mail. For a plain name the parent is
        // root_ itself, which exists, and the call does nothing.
        fs::create_directories(fs::path(root_ + "/" + name).parent_path());
        testing::writeFile(root_ + "/" + name, content);
    }
    testing::RunOptions options;
    options.arguments = {"--collect"};
    for (const std::string& argument : test.arguments) {
        options.arguments.push_back(replaced(argument, root_));
    }
    // Running in the folder lets the rows name files by relative paths, which the program then
    // repeats in its report, as in "plain.eml: 1 tagline found".
    options.directory = root_;
    options.input = test.input;
    options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=" + test.form};
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output, replaced(test.output, root_));
    EXPECT_EQ(run.errors, replaced(test.errors, root_));
    EXPECT_EQ(run.exitStatus, test.status);
    EXPECT_EQ(testing::readFile(root_ + "/data/TAGLINES.ZL"), test.file);
    // Collecting must only read the mail, so each input is compared with what was written before
    // the run.
    for (const auto& [name, content] : test.files) {
        EXPECT_EQ(testing::readFile(root_ + "/" + name), content) << name << " was changed";
    }
}

// In the expected reports "found" covers the taglines added, those already there and those not in
// code page 437, but not those too long: k61 and k60 in one message give "1 tagline found: 1
// added, 0 already there, 1 too long", while the euro row gives 2 found with 1 added. The last two
// parts are printed only when they aren't zero. A file that can't be read gets no line and isn't
// counted in the total. The lambda at the end turns labels into test names, so each must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, TaglineCollectTest,
    ::testing::Values(
        CollectCase{"TaglineOverSixtyIsTooLong",
                    "unix",
                    "",
                    {{"long.eml", utf8Message(stamp(k61) + stamp(k60))}},
                    {"long.eml"},
                    "",
                    k60 + "\n",
                    "long.eml: 1 tagline found: 1 added, 0 already there, 1 too long\n"
                    "1 tagline found in 1 file: 1 added, 0 already there, 1 too long\n",
                    "",
                    0},
        // Your own sent mail: the stamp holds the first 60 characters of a longer line.
        CollectCase{"OfferOfALongerLineIsAlreadyThere",
                    "unix",
                    k60 + " goes on past what a run offers\n",
                    {{"sent", inMbox({utf8Message(stamp(k60))})}},
                    {"sent"},
                    "",
                    k60 + " goes on past what a run offers\n",
                    "sent: 1 tagline found: 0 added, 1 already there\n"
                    "1 tagline found in 1 file: 0 added, 1 already there\n",
                    "",
                    0},
        CollectCase{"FlowedStampJoinedBack",
                    "unix",
                    "",
                    {{"flowed.eml", kFlowed}},
                    {"flowed.eml"},
                    "",
                    "A stamp the client wrapped at its blank, but whole again\n",
                    "flowed.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"FlowedQuotedStampWithDeletedSpace",
                    "unix",
                    "",
                    {{"delsp.eml", kFlowedDelSp}},
                    {"delsp.eml"},
                    "",
                    "Glued together\n",
                    "delsp.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"Windows1252PartOfADosSystem",
                    "unix",
                    "",
                    {{"cp1252.eml", kWindows1252}},
                    {"cp1252.eml"},
                    "",
                    "caf\xC3\xA9 na\xC3\xAFve\n",
                    "cp1252.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"PlainTextWhoseFirstLineLooksLikeAField",
                    "unix",
                    "",
                    {{"note.txt", "Note: keep this\n" + stamp("Noted in a text")},
                     {"link.txt", "http://example.org/x\n" + stamp("Linked in a text")}},
                    {"note.txt", "link.txt"},
                    "",
                    "Noted in a text\nLinked in a text\n",
                    "note.txt: 1 tagline found: 1 added, 0 already there\n"
                    "link.txt: 1 tagline found: 1 added, 0 already there\n"
                    "2 taglines found in 2 files: 2 added, 0 already there\n",
                    "",
                    0},
        CollectCase{"MessageWithoutMboxLineIsMail",
                    "unix",
                    "",
                    {{"m.eml", "Date: Tue, 22 Dec 2026 12:00:00 +0000\nSubject: x\n\n" +
                                   stamp("Dated mail")}},
                    {"m.eml"},
                    "",
                    "Dated mail\n",
                    "m.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
        // A client that writes the stamp's leading blank as =20, the squares as =E2=96=A0.
        CollectCase{"QuotedPrintableBlankBeforeTheSquare",
                    "unix",
                    "",
                    {{"qp.eml", message("Content-Type: text/plain; charset=utf-8\n"
                                        "Content-Transfer-Encoding: quoted-printable\n",
                                        "---\n=20=E2=96=A0 ZELTO 2.0 =E2=96=A0 Encoded blank\n")}},
                    {"qp.eml"},
                    "",
                    "Encoded blank\n",
                    "qp.eml: 1 tagline found: 1 added, 0 already there\n"
                    "1 tagline found in 1 file: 1 added, 0 already there\n",
                    "",
                    0},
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
    // No tagline file is written first, unlike in the table, where even an empty one is put in
    // place.
    testing::writeFile(root_ + "/none.eml", utf8Message("No stamp.\n"));
    testing::RunOptions options;
    options.arguments = {"--collect", "none.eml"};
    options.directory = root_;
    options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
    const testing::CommandRun run = testing::runCommand(options);
    EXPECT_EQ(run.output,
              "none.eml: 0 taglines found: 0 added, 0 already there\n"
              "0 taglines found in 1 file: 0 added, 0 already there\n");
    // Finding nothing is no failure: the report still comes, with zeros, and the status stays 0.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(fs::exists(root_ + "/data/TAGLINES.ZL"));
}

// The tagline file is in place, and the collect runs in the test's folder.
class CollectRunTest : public TaglineCollectTest {
  protected:
    // Runs --collect with the given arguments. The environment entries are added to the two that
    // each run needs. The prefix goes before the program on the command line: after a prefix of a
    // shell, "-c" and a script, the program arrives in the script as $0 and its arguments as "$@",
    // and the script must exec them.
    testing::CommandRun collect(std::vector<std::string> arguments,
                                std::vector<std::string> environment = {},
                                std::vector<std::string> prefix = {}) {
        testing::RunOptions options;
        options.arguments = {"--collect"};
        options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
        options.directory = root_;
        options.prefix = std::move(prefix);
        options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
        options.environment.insert(options.environment.end(), environment.begin(),
                                   environment.end());
        return testing::runCommand(options);
    }
    std::string taglines() const { return testing::readFile(root_ + "/data/TAGLINES.ZL"); }
};

// Fifty records of a fortune file: short ones, long ones, ones of several lines, empty ones,
// strfile's comments, and a "%" at the end.
TEST_F(CollectRunTest, FortuneFileGivesItsShortRecordsOnceInOrder) {
    // No "%" follows this line, so it stands in the same record as "Short record 0". That record
    // must come out without it.
    std::string fortunes = "%% a comment of strfile's\n";
    std::string expected;
    int tooLong = 0;
    // Five kinds of record in turn, ten of each. Kinds 0 and 1 give the 20 added, kind 4 the 10
    // already there, kind 2 the 10 too long, and kind 3 counts nowhere, which makes the 30 found.
    for (int record = 0; record < 50; ++record) {
        switch (record % 5) {
            case 0:
                fortunes += "Short record " + std::to_string(record) + "\n";
                expected += "Short record " + std::to_string(record) + "\n";
                break;
            case 1:
                // The line end and the two blanks after it shrink to one blank: "lines,\n  joined"
                // is expected as "lines, joined".
                fortunes +=
                    "Record " + std::to_string(record) + " of two lines,\n  joined by one\n";
                expected += "Record " + std::to_string(record) + " of two lines, joined by one\n";
                break;
            case 2:
                // Either line alone would fit in 60 characters, but joined they make 40 + 1 + 30 =
                // 71. The record must be refused as a whole, not taken line by line.
                fortunes += std::string(40, 'w') + "\n" + std::string(30, 'v') + "\n";
                ++tooLong;
                break;
            case 3:
                break;  // empty
            case 4:
                // Record 0 added this text earlier in the same run, so a tagline has to be checked
                // against those just collected too, not only against the file as it was at the
                // start.
                fortunes += "Short record 0\n";  // already there from the first
                break;
        }
        // It follows the last record too, and this closing "%" must not count as a further record.
        fortunes += "%\n";
    }
    testing::writeFile(root_ + "/fortunes", fortunes);
    testing::writeFile(root_ + "/data/TAGLINES.ZL", "");
    const testing::CommandRun run = collect({"fortunes"});
    EXPECT_EQ(taglines(), expected);
    EXPECT_EQ(run.output,
              "fortunes: 30 taglines found: 20 added, 10 already there, 10 too long\n"
              "30 taglines found in 1 file: 20 added, 10 already there, 10 too long\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
    // Ties the test's own loop to the 10 written out in the expected report, so a change to the
    // records can't leave the two apart unnoticed.
    EXPECT_EQ(tooLong, 10);
}

// A pipe is read as a stream, as a file is.
TEST_F(CollectRunTest, ProcessSubstitutionIsRead) {
    testing::writeFile(root_ + "/m.eml", kPlain);
    // It has to be bash, as a plain sh need not know <(...). The script runs the program with
    // "--collect" and adds the path of the pipe as its last argument. The cat finds m.eml because
    // the run starts in the test's folder. As the test writes no tagline file, this run must
    // create it.
    const testing::CommandRun run =
        collect({}, {}, {"bash", "-c", "exec \"$0\" \"$@\" <(cat m.eml)"});
    EXPECT_EQ(taglines(), "Plain and simple\n");
    // The report begins with whatever path bash gave the pipe, which varies, so only the rest of
    // the line is looked for.
    EXPECT_NE(run.output.find(": 1 tagline found: 1 added, 0 already there\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
}

// A disk that fails partway through a message: named with the reason, nothing taken from it.
TEST_F(CollectRunTest, ReadErrorInsideAMessageIsTold) {
    std::string body = "Long text.\n";
    // The 200 lines put about 6,700 bytes ahead of the stamp, so the failure set up below falls
    // well before it.
    for (int line = 0; line < 200; ++line)
        body += "A line of the message, number " + std::to_string(line) + "\n";
    testing::writeFile(root_ + "/m.eml", utf8Message(body + stamp("After the failure")));
    // AddressSanitizer stops a program when another library is loaded ahead of its runtime, as
    // LD_PRELOAD does here. verify_asan_link_order=0 turns that check off, and options already set
    // in the environment are kept by adding them after a colon.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const testing::CommandRun run =
        collect({"m.eml"}, {std::string("LD_PRELOAD=") + ZELTO_FAIL_READS_LIBRARY,
                            "ZELTO_TEST_FAIL_READS_OF=m.eml", "ZELTO_TEST_FAIL_READS_AFTER=2048",
                            std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                                (asan != nullptr ? std::string(":") + asan : "")});
    EXPECT_EQ(run.errors, "zelto: m.eml: Device I/O error\n");
    // A file that fails partway isn't counted among the files read, so the total says 0 files and
    // there is no line for m.eml.
    EXPECT_EQ(run.output, "0 taglines found in 0 files: 0 added, 0 already there\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(taglines(), "");
}

// An input without a line end is not read without end.
TEST_F(CollectRunTest, InputWithoutLineEndEndsWithANote) {
    // /dev/zero gives zero bytes without end and no line end among them, so a reader that waited
    // for a whole line would go on taking memory until it ran out.
    const testing::CommandRun run = collect({"/dev/zero"});
    // This goes to the error output but is only a note: the file is still reported and counted,
    // and the status stays 0, unlike after a read error.
    EXPECT_EQ(run.errors, "zelto: /dev/zero: no line end in 16 MiB: the rest is not read\n");
    EXPECT_EQ(run.output,
              "/dev/zero: 0 taglines found: 0 added, 0 already there\n"
              "0 taglines found in 1 file: 0 added, 0 already there\n");
    EXPECT_EQ(run.exitStatus, 0);
}

// The tagline has 71 characters, and its first 60 end in "characters a". Each of the two messages
// carries that cut form, which must be recognised as the start of the longer line in the file. A
// comparison of whole lines would add the cut tagline as a new one.
TEST_F(CollectRunTest, LongTaglineOfYourOwnIsNotAddedCut) {
    const std::string own =
        "My own tagline that runs on well past the sixty characters a run offers";
    testing::writeFile(root_ + "/data/TAGLINES.ZL", own + "\n");
    // What a run stamped: the first 60 characters.
    testing::writeFile(root_ + "/sent", inMbox({utf8Message(stamp(own.substr(0, 60))),
                                                utf8Message(stamp(own.substr(0, 60)))}));
    const testing::CommandRun run = collect({"sent"});
    EXPECT_EQ(taglines(), own + "\n");
    // Both stamps are counted, since the report counts each one met and not each different
    // tagline.
    EXPECT_EQ(run.output,
              "sent: 2 taglines found: 0 added, 2 already there\n"
              "2 taglines found in 1 file: 0 added, 2 already there\n");
}

// Memory that runs out anywhere in a collection (the collect program's start, the mail library's
// set-up and its allocations, the tagline file's write) is "Out of memory" and status 1, never an
// abort: under every address-space limit from 8 MB, under which a command starts, up to one
// under which the whole collection goes through. The tagline file is then as it was, or holds
// every tagline found.
TEST_F(CollectRunTest, MemoryThatRunsOutIsToldNeverAnAbort) {
    // AddressSanitizer reserves a huge range of addresses at the start, so under these limits such
    // a build could not run at all.
    if (testing::kAddressSanitizer) GTEST_SKIP() << testing::kNoAddressLimitUnderSanitizer;
    // From 8192 to 49152 KB in steps of 256 makes 161 runs, close enough together for memory to
    // run out at many different points of the work.
    constexpr long kFirstLimitKilobytes = 8 * 1024;
    constexpr long kLastLimitKilobytes = 48 * 1024;
    constexpr long kStepKilobytes = 256;
    std::vector<std::string> messages;
    // Begins with the line that each round puts in the file, then takes the 300 taglines in the
    // order of the mbox. It is the whole file as a complete run must leave it.
    std::string collected = "Already here\n";
    for (int index = 0; index < 300; ++index) {
        const std::string tagline = "Tagline number " + std::to_string(index);
        messages.push_back(utf8Message("Text\n---\n" + stamp(tagline)));
        collected += tagline + "\n";
    }
    testing::writeFile(root_ + "/sent", inMbox(messages));
    int whole = 0;
    for (long limit = kFirstLimitKilobytes; limit <= kLastLimitKilobytes; limit += kStepKilobytes) {
        // Put back in each round, because a round that went through leaves all the taglines there,
        // and the next would have nothing to write.
        testing::writeFile(root_ + "/data/TAGLINES.ZL", "Already here\n");
        // The limit, in kilobytes, is set in the shell and passes to the program that exec puts in
        // its place. With exec the status seen is the program's own, not one the shell makes of
        // it.
        const testing::CommandRun run = collect(
            {"sent"}, {},
            {"/bin/sh", "-c", "ulimit -v " + std::to_string(limit) + "; exec \"$0\" \"$@\""});
        const std::string file = taglines();
        if (run.exitStatus == 0) {
            EXPECT_EQ(file, collected) << limit << " KB";
            ++whole;
            continue;
        }
        // An abort or a crash would end with another status than 1. ASSERT stops at the first such
        // limit instead of repeating the failure for those that follow.
        ASSERT_EQ(run.exitStatus, 1) << limit << " KB: " << run.errors;
        // Only the end is compared, as what stands before the reason may depend on where the
        // memory ran out.
        EXPECT_TRUE(run.errors.ends_with("Out of memory\n")) << limit << " KB: " << run.errors;
        // Status 1 with a complete file is allowed, since memory can run out after the taglines
        // are written. A file with only some of them is not.
        EXPECT_TRUE(file == "Already here\n" || file == collected) << limit << " KB: " << file;
    }
    // Without this the test would also pass if every limit ended in "Out of memory" and no
    // collection had ever been completed.
    EXPECT_GT(whole, 0) << "no limit up to " << kLastLimitKilobytes << " KB let it go through";
}

}  // namespace
}  // namespace zelto
