/*
 * Checks which bytes a message file holds once a signature and a stamped tagline have been
 * appended to it, and when opening the message is refused. The tests put small files into the
 * fixture's directory, open the signature for reading and the message for appending on two
 * channels of one table, then compare the message's bytes. Written bytes wait in a buffer until it
 * overflows or the channel is closed, so the file is read back after a close, except where the
 * buffer itself is tested. The signature is opened first, which lets the message's open notice
 * that both are the same file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/message_file.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "support/file_fixture.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::failureOf;
using testing::readFile;
using testing::writeFile;
using namespace std::string_literals;

// What failureOf gives for a refused open: 55 when the channel is in use or the file is already
// open under some name, 75 when the path is a directory.
constexpr int kFileAlreadyOpen = 55;
constexpr int kPathFileAccess = 75;

// In code page 437 the byte 0xFE is a small black square, so the DOS stamp has one byte where
// UTF-8 needs three.
const std::string kStamp = " \xFE ZELTO 2.0 \xFE ";

std::string signatureLines(int count) {
    std::string lines;
    // Each line carries its own number, so the text of the first line left unread tells how many
    // were copied before it.
    for (int line = 1; line <= count; ++line) lines += "L" + std::to_string(line) + "\r\n";
    return lines;
}

class MessageTest : public testing::FileFixture {
  protected:
    // The whole first pass and the acceptance on the files: the message file opened with its
    // blank line, the signature copied, the stamp appended and every file closed.
    std::string appendTo(const std::optional<std::string>& message, const std::string& signature,
                         const std::string& tagline) {
        // With no message the file is not made at all and the append has to create it; an empty
        // string makes a file without bytes.
        if (message) writeFile(path("MSG.TXT"), *message);
        writeFile(path("SIGNTURE.ZL"), signature);
        TextInputFile::open(channels, path("SIGNTURE.ZL"), kSignatureChannel, folder());
        // One object goes to openMessageFile and then to copySignature, so the two calls share it
        // in this order.
        SignatureLines lines;
        openMessageFile(channels, path("MSG.TXT"), lines);
        copySignature(channels, lines);
        appendStamp(channels, TextLine::fromFileBytes(tagline, TextForm::Dos));
        // The stamp may still sit in the append buffer; reading the file before this close could
        // miss it.
        channels.closeAll();
        return readFile(path("MSG.TXT"));
    }
};

struct AppendCase {
    std::string label;
    std::optional<std::string> message;  // none: the file does not exist
    std::string signature;
    std::string tagline;
    std::string after;
};

class AppendTest : public MessageTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTest, AppendsBlankLineSignatureAndStamp) {
    const AppendCase& test = GetParam();
    EXPECT_EQ(appendTo(test.message, test.signature, test.tagline), test.after);
}

// Longer than the 128 bytes at the file's end that are searched for padding, so a SUB in front of
// it is out of reach.
const std::string kFar(200, 'f');
const std::string kLongLine(300, 'w');
const std::string kLongTagline(60, 't');

// The first line end written completes an unfinished last line or else leaves a blank one: "Hi"
// becomes "Hi", S1, while "Hi" with its CR LF becomes "Hi", a blank line, S1. In the signature
// only CR ends a line here, so "a", LF, "b", LF is one line that gets a CR LF of its own. A NUL is
// dropped and a SUB ends the signature. The split literals keep a hex escape from swallowing a
// following letter such as d, which is a hex digit too.
INSTANTIATE_TEST_SUITE_P(
    Messages, AppendTest,
    ::testing::Values(
        AppendCase{"Missing", std::nullopt, "S1\r\nS2\r\n", "T",
                   "\r\nS1\r\nS2\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"Empty", "", "S1\r\n", "T", "\r\nS1\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"EndsInCrLf", "Hi\r\n", "S1\r\n", "T",
                   "Hi\r\n\r\nS1\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"NoLineEnd", "Hi", "S1\r\n", "T", "Hi\r\nS1\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"EndsInSub", "Hi\r\n\x1A", "S1\r\n", "T",
                   "Hi\r\n\r\nS1\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"SubFurtherBack", "Hi\x1A" + kFar, "S1\r\n", "T",
                   "Hi\x1A" + kFar + "\r\nS1\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"SubJustOutsideTheLast128", "\x1A" + std::string(128, 'o'), "", "",
                   "\x1A" + std::string(128, 'o') + "\r\n---\r\n" + kStamp + "\r\n"},
        AppendCase{"EmptySignature", "Hi\r\n", "", "T", "Hi\r\n\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"SignatureLinesEndingInLf", "", "a\nb\n", "T",
                   "\r\na\nb\n\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"SignatureCrNulAndSub", "",
                   "a\rb\0c\r\n\x1A"
                   "d\r\n"s,
                   "T", "\r\na\r\nbc\r\n---\r\n" + kStamp + "T\r\n"},
        AppendCase{"LongSignatureLineAndStamp", "", kLongLine + "\r\n", kLongTagline,
                   "\r\n" + kLongLine + "\r\n---\r\n" + kStamp + kLongTagline + "\r\n"},
        AppendCase{"MessageOverSeveralBuffers", std::string(1500, 'm') + "\x1A", kFar, "T",
                   std::string(1500, 'm') + "\r\n" + kFar + "\r\n---\r\n" + kStamp + "T\r\n"}),
    [](const auto& test) { return test.param.label; });

TEST_F(MessageTest, CopiesAtMost32767SignatureLinesAndLeavesTheRestUnread) {
    writeFile(path("SIGNTURE.ZL"), signatureLines(32768));
    TextInputFile::open(channels, path("SIGNTURE.ZL"), kSignatureChannel, folder());
    SignatureLines signature;
    openMessageFile(channels, path("MSG.TXT"), signature);
    copySignature(channels, signature);
    EXPECT_EQ(TextInputFile::readLine(channels, kSignatureChannel), "L32768");
    channels.closeAll();
    EXPECT_EQ(readFile(path("MSG.TXT")), "\r\n" + signatureLines(32767));
}

TEST_F(MessageTest, WritesReachTheFileOnlyWhenTheBufferIsFullOrClosed) {
    writeFile(path("MSG.TXT"), "Hi\r\n");
    TextAppendFile::open(channels, path("MSG.TXT"), kMessageChannel);
    // Exactly 512 bytes fill the buffer but do not leave it; the byte after them forces them out
    // and then waits alone until the close.
    TextAppendFile::write(channels, std::string(512, 'a'), kMessageChannel);
    EXPECT_EQ(readFile(path("MSG.TXT")), "Hi\r\n");
    TextAppendFile::write(channels, "b", kMessageChannel);
    EXPECT_EQ(readFile(path("MSG.TXT")), "Hi\r\n" + std::string(512, 'a'));
    TextAppendFile::close(channels, kMessageChannel);
    EXPECT_EQ(readFile(path("MSG.TXT")), "Hi\r\n" + std::string(512, 'a') + "b");
    TextAppendFile::close(channels, kMessageChannel);  // nothing left open: does nothing
}

TEST_F(MessageTest, AMissingFileIsCreatedUnderTheNameAsTyped) {
    TextAppendFile::open(channels, path("new.txt"), kMessageChannel);
    TextAppendFile::close(channels, kMessageChannel);
    EXPECT_TRUE(std::filesystem::exists(path("new.txt")));
    // Holds on a file system that tells upper from lower case; it shows that the name was not
    // turned into capitals.
    EXPECT_FALSE(std::filesystem::exists(path("NEW.TXT")));
}

struct SameFileCase {
    std::string label;
    std::string messageName;  // in the test's directory, beside SIGNTURE.ZL
    // Makes the second name for the signature file; null when the message simply has the same
    // name.
    void (*link)(const std::string& signature, const std::string& other);
};

class SameFileTest : public MessageTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(SameFileTest, TheSignatureFileCannotBeTheMessage) {
    writeFile(path("SIGNTURE.ZL"), "S1\r\n");
    if (GetParam().link) GetParam().link(path("SIGNTURE.ZL"), path(GetParam().messageName));
    // The signature has to be open already, since the refusal rests on finding the same file among
    // the open ones.
    TextInputFile::open(channels, path("SIGNTURE.ZL"), kSignatureChannel, folder());
    EXPECT_EQ(failureOf([this] {
                  TextAppendFile::open(channels, path(GetParam().messageName), kMessageChannel);
              }),
              kFileAlreadyOpen);
    channels.closeAll();
    EXPECT_EQ(readFile(path("SIGNTURE.ZL")), "S1\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, SameFileTest,
    ::testing::Values(SameFileCase{"SameName", "SIGNTURE.ZL", nullptr},
                      SameFileCase{"SymbolicLink", "LINK.TXT",
                                   [](const std::string& to, const std::string& from) {
                                       // The existing file comes first and the new link second,
                                       // which is why the parameters are called to and from.
                                       std::filesystem::create_symlink(to, from);
                                   }},
                      SameFileCase{"HardLink", "LINK.TXT",
                                   [](const std::string& to, const std::string& from) {
                                       // A hard link has no target to follow: both names are equal
                                       // entries for one file, so comparing paths would not find
                                       // the match.
                                       std::filesystem::create_hard_link(to, from);
                                   }}),
    [](const auto& test) { return test.param.label; });

TEST_F(MessageTest, ABusyChannelRefusesTheMessage) {
    writeFile(path("SIGNTURE.ZL"), "S1\r\n");
    // The input file takes the message's own channel, so the refusal comes from the channel and
    // not from the file, which is a different one.
    TextInputFile::open(channels, path("SIGNTURE.ZL"), kMessageChannel, folder());
    EXPECT_EQ(
        failureOf([this] { TextAppendFile::open(channels, path("MSG.TXT"), kMessageChannel); }),
        kFileAlreadyOpen);
    // The channel is checked before the file is created, so a refused open leaves no empty message
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path("MSG.TXT")));
}

// The message is the host's own name: what DOS took for a device is an ordinary file here.
TEST_F(MessageTest, DeviceNamesAreFileNames) {
    // The declared type turns each character pointer of the list into a string.
    for (const std::string name : {"KYBD:", "scrn:", "PIPE:"}) {
        TextAppendFile::open(channels, path(name), kMessageChannel);
        TextAppendFile::writeLine(channels, "x", kMessageChannel);
        TextAppendFile::close(channels, kMessageChannel);
        EXPECT_EQ(readFile(path(name)), "x\r\n") << name;
    }
}

TEST_F(MessageTest, ADirectoryIsNoMessageFile) {
    std::filesystem::create_directory(path("MSG.TXT"));
    EXPECT_EQ(
        failureOf([this] { TextAppendFile::open(channels, path("MSG.TXT"), kMessageChannel); }),
        kPathFileAccess);
}

}  // namespace
}  // namespace zelto
