// The data files and the message in both text forms, side by side: what the readers take and
// what the appends write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text_line.h"
#include "base/utf8.h"
#include "files/file_channels.h"
#include "files/line_table.h"
#include "files/message_file.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "support/file_fixture.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::readFile;
using testing::writeFile;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// The characters of the lines that a file reads as, each written out as UTF-8 so that a table
// can show them.
// The characters of the lines that a file reads as, each written out as UTF-8 so that a table
// can show them.
class FormFileTest : public testing::FileFixture {
  protected:
    // Reads a file through a channel table of the given form and returns its lines as UTF-8. The
    // form is needed twice: the table uses it to find the line ends, fromFileBytes to decode the
    // bytes. So the byte 0x82 comes back as "é" in both forms, while the UTF-8 bytes C3 AF come
    // back as two characters in the DOS form and as "ï" in the Unix form.
    Lines readLines(TextForm form, const std::string& bytes) {
        ChannelTable table(form);
        writeFile(path("DATA.ZL"), bytes);
        TextInputFile::open(table, path("DATA.ZL"), kTaglineChannel, folder());
        Lines lines;
        // The end is tested before each read, because a read at the end of the file fails.
        while (!TextInputFile::atEnd(table, kTaglineChannel)) {
            TextLine line =
                TextLine::fromFileBytes(TextInputFile::readLine(table, kTaglineChannel), form);
            lines.push_back(encodeUtf8(line.characters()));
        }
        TextInputFile::close(table, kTaglineChannel);
        return lines;
    }

    // Counts the lines in two ways and expects one result: first by skipping line after line, then
    // by the single pass of TextInputFile::countLines.
    std::size_t countLines(TextForm form, const std::string& bytes) {
        ChannelTable table(form);
        writeFile(path("DATA.ZL"), bytes);
        TextInputFile::open(table, path("DATA.ZL"), kTaglineChannel, folder());
        std::size_t count = 0;
        for (; !TextInputFile::atEnd(table, kTaglineChannel); ++count) {
            TextInputFile::skipLine(table, kTaglineChannel);
        }
        // Skipping has used the file up. The count pass needs it from the first byte again, and
        // the channel must be free before it can be opened anew.
        TextInputFile::close(table, kTaglineChannel);
        TextInputFile::open(table, path("DATA.ZL"), kTaglineChannel, folder());
        LineTable starts;
        EXPECT_EQ(TextInputFile::countLines(table, kTaglineChannel, starts), count)
            << "the count pass";
        TextInputFile::close(table, kTaglineChannel);
        return count;
    }
};

// A file's bytes and its lines as each form reads them.
struct FormLines {
    // The raw bytes are shared by both forms; the expected lines are written as UTF-8, as
    // readLines returns them.
    std::string bytes;
    Lines dos;
    Lines unix;
};

// The lines are made by the test that reads them: some fill a whole block, and a table that held
// them would be built and copied at every start of the test program.
struct FormLineCase {
    std::string label;
    // Called inside the test body, so the bytes exist only while that test runs.
    std::function<FormLines()> lines;
};

// GoogleTest finds this by the argument's type and prints the label in place of the object's raw
// bytes.
void PrintTo(const FormLineCase& test, std::ostream* out) {
    *out << test.label;
}

// The lambda captures by value because the parameters are gone when the test calls it. The label
// is moved out separately and is no part of the capture.
FormLineCase given(std::string label, std::string bytes, Lines dos, Lines unix) {
    return {std::move(label), [=] { return FormLines{bytes, dos, unix}; }};
}

class FormLineReadTest : public FormFileTest, public ::testing::WithParamInterface<FormLineCase> {};

TEST_P(FormLineReadTest, ReadsTheLinesOfEachForm) {
    const FormLines lines = GetParam().lines();
    EXPECT_EQ(readLines(TextForm::Dos, lines.bytes), lines.dos);
    EXPECT_EQ(readLines(TextForm::Unix, lines.bytes), lines.unix);
}

// An unterminated last line counts and an empty file end does not, so the count has to equal the
// number of lines that reading gives.
TEST_P(FormLineReadTest, CountsAsManyLines) {
    const FormLines lines = GetParam().lines();
    EXPECT_EQ(countLines(TextForm::Dos, lines.bytes), lines.dos.size());
    EXPECT_EQ(countLines(TextForm::Unix, lines.bytes), lines.unix.size());
}

std::string lfLines(int count, std::size_t length) {
    std::string bytes;
    // The letter changes from line to line and starts again at "a" after 26 lines, so a lost or
    // doubled line shows up as a wrong letter.
    for (int line = 0; line < count; ++line)
        bytes += std::string(length, static_cast<char>('a' + line % 26)) + "\n";
    return bytes;
}

// The lines that lfLines writes, without their LF; both must use the same letter rule.
Lines linesOf(int count, std::size_t length) {
    Lines lines;
    for (int line = 0; line < count; ++line)
        lines.push_back(std::string(length, static_cast<char>('a' + line % 26)));
    return lines;
}

// Lines of CR LF up to the end of the first block read, whose last byte is the first of a line
// end: the line end's second byte begins the next block. "b" in the lines stands for the line
// that ends there.
FormLines blockEdgeLines(const std::string& lastInBlock, const std::string& after,
                         const Lines& dosEnd, const Lines& unixEnd) {
    constexpr std::size_t kLineLength = 1022;
    // A filler line takes 1,022 + 2 = 1,024 bytes. One line fewer than fit is written, which
    // leaves at least 1,024 bytes for the edge line and its line end. The block must hold 1,024
    // bytes or more, or the unsigned subtraction would wrap.
    const std::size_t fullLines = kReadBlockSize / (kLineLength + 2) - 1;
    FormLines lines;
    for (std::size_t line = 0; line < fullLines; ++line) {
        lines.bytes += std::string(kLineLength, 'a') + "\r\n";
        lines.dos.push_back(std::string(kLineLength, 'a'));
    }
    // One byte is kept free for lastInBlock, which therefore must be exactly one byte long. With a
    // block that is a multiple of 1,024 bytes, the edge line is 1,023 bytes.
    const std::string edgeLine(kReadBlockSize - lines.bytes.size() - 1, 'b');
    lines.bytes += edgeLine + lastInBlock + after;
    // Copied before the endings are added: both forms read the CR LF filler alike and differ only
    // from the edge line on.
    lines.unix = lines.dos;
    // Swaps a leading lower-case "b" for the whole edge line and keeps what follows it, so "b",
    // LF, CR, "B" becomes the edge line, LF, CR, "B". A line that starts with the capital "B"
    // stays as it is.
    auto withEdgeLine = [&](std::string line) {
        return line[0] == 'b' ? edgeLine + line.substr(1) : line;
    };
    for (const auto& line : dosEnd) lines.dos.push_back(withEdgeLine(line));
    for (const auto& line : unixEnd) lines.unix.push_back(withEdgeLine(line));
    return lines;
}

FormLineCase blockEdgeCase(std::string label, std::string lastInBlock, std::string after,
                           Lines dosEnd, Lines unixEnd) {
    // Captured by value and built on call, like the other cases, since these lines fill a whole
    // block.
    return {std::move(label), [=] { return blockEdgeLines(lastInBlock, after, dosEnd, unixEnd); }};
}

// In the DOS form CR ends a line, with an LF right after it if there is one; an LF elsewhere
// belongs to the line, and so does a CR right after such an LF. In the Unix form LF, CR, CR LF and
// LF CR each end one line. "Mixed" shows both: DOS reads "A", then "B", LF, "C", then "D", LF, CR,
// "E", where Unix reads five lines. "LfCrThenLf" takes LF CR as a pair, so the LF behind it ends
// an empty line. Whether bytes are UTF-8 is decided line by line.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FormLineReadTest,
    ::testing::Values(
        given("CrLf", "A\r\nB\r\n", {"A", "B"}, {"A", "B"}),
        given("Lf", "A\nB\n", {"A\nB\n"}, {"A", "B"}),
        given("LoneCr", "A\rB\r", {"A", "B"}, {"A", "B"}),
        given("LfCr", "A\n\rB\n\r", {"A\n\rB\n\r"}, {"A", "B"}),
        given("LfCrThenLf", "A\n\r\nB", {"A\n\r\nB"}, {"A", "", "B"}),
        given("Mixed", "A\r\nB\nC\rD\n\rE", {"A", "B\nC", "D\n\rE"}, {"A", "B", "C", "D", "E"}),
        given("EmptyLfLines", "\n\nA\n", {"\n\nA\n"}, {"", "", "A"}),
        given("Utf8", "Na\xc3\xafve caf\xc3\xa9\n", {"Na├»ve caf├⌐\n"}, {"Naïve café"}),
        given("InvalidUtf8", "caf\xc3\n\xe9t\xe9\n", {"caf├\nΘtΘ\n"}, {"caf├", "ΘtΘ"}),
        given("CodePage437HighBytes", "caf\x82 \xb0\xdb\r\n", {"café ░█"}, {"café ░█"}),
        given("Sub",
              "A\nB\x1A"
              "C\n",
              {"A\nB"}, {"A", "B"}),
        given("SubAfterLf",
              "A\n\x1A"
              "B\n",
              {"A\n"}, {"A"}),
        given("NulDropped", "A\0\nB\0"s, {"A\nB"}, {"A", "B"}),
        blockEdgeCase("LfCrAcrossTheBlock", "\n", "\rB", {"b\n\rB"}, {"b", "B"}),
        blockEdgeCase("CrLfAcrossTheBlock", "\r", "\nB", {"b", "B"}, {"b", "B"}),
        given("ManyLfLines", lfLines(300, 7), {lfLines(300, 7)}, linesOf(300, 7))),
    [](const auto& test) { return test.param.label; });

struct FormFieldCase {
    std::string label;
    std::string bytes;
    std::string dosField, unixField;
    // Raw bytes as readLine gives them, not decoded as in the line cases.
    Lines dosRest, unixRest;  // the lines after the field
};

class FormFieldReadTest : public FormFileTest, public ::testing::WithParamInterface<FormFieldCase> {
  protected:
    // Reads one field and then the lines behind it, which shows how far the field read went and
    // whether it took the line end along.
    std::pair<std::string, Lines> readFieldAndRest(TextForm form) {
        ChannelTable table(form);
        writeFile(path("EDITOR.ZL"), GetParam().bytes);
        TextInputFile::open(table, path("EDITOR.ZL"), kEditorChannel, folder());
        std::string field = TextInputFile::readField(table, kEditorChannel);
        Lines rest;
        while (!TextInputFile::atEnd(table, kEditorChannel)) {
            rest.push_back(TextInputFile::readLine(table, kEditorChannel));
        }
        TextInputFile::close(table, kEditorChannel);
        return {field, rest};
    }  // namespace
};     // namespace zelto

// Both forms read the same bytes, each through a table of its own, so nothing carries over from
// the first read.
TEST_P(FormFieldReadTest, ReadsTheFieldOfEachForm) {
    EXPECT_EQ(readFieldAndRest(TextForm::Dos),
              std::make_pair(GetParam().dosField, GetParam().dosRest));
    EXPECT_EQ(readFieldAndRest(TextForm::Unix),
              std::make_pair(GetParam().unixField, GetParam().unixRest));
}

// In the DOS form an LF in a plain field is dropped and the field goes on: "vi -n", LF, "next"
// gives "vi -nnext" and leaves nothing. In the Unix form the LF ends the field, the blanks before
// it are trimmed, and "next" remains. Between quotes both forms keep the LF. After the closing
// quote, the DOS form leaves an LF for the next line, where the Unix form takes it as the field's
// end.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FormFieldReadTest,
    ::testing::Values(
        FormFieldCase{"CrLf", "vi -n\r\nnext\r\n", "vi -n", "vi -n", {"next"}, {"next"}},
        FormFieldCase{"Lf", "vi -n\nnext\n", "vi -nnext", "vi -n", {}, {"next"}},
        FormFieldCase{"LoneCr", "vi -n\rnext", "vi -n", "vi -n", {"next"}, {"next"}},
        FormFieldCase{"LfCr", "vi\n\r -n\n\rnext", "vi -nnext", "vi", {}, {" -n", "next"}},
        FormFieldCase{"FirstByteLf", "\nvi\n", "vi", "", {}, {"vi"}},
        FormFieldCase{"BlanksBeforeTheLf", "vi -n  \nnext", "vi -n  next", "vi -n", {}, {"next"}},
        FormFieldCase{"Comma", "vi,-n\n", "vi", "vi", {"-n\n"}, {"-n"}},
        FormFieldCase{
            "Utf8KeptAsBytes", "vi caf\xc3\xa9\n", "vi caf\xc3\xa9", "vi caf\xc3\xa9", {}, {}},
        FormFieldCase{"QuotedKeepsLf", "\"A\nB\"\nnext\n", "A\nB", "A\nB", {"\nnext\n"}, {"next"}},
        FormFieldCase{"QuotedThenLfCr", "\"A\"\n\rnext", "A", "A", {"\n\rnext"}, {"next"}},
        FormFieldCase{"Sub", "vi\x1A\n", "vi", "vi", {}, {}}),
    [](const auto& test) { return test.param.label; });

const std::string kDosStamp = " \xFE ZELTO 2.0 \xFE ";
// E2 96 A0 is the UTF-8 form of the square that the DOS stamp holds as the single byte FE.
const std::string kUnixStamp = " \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 ";

// The message after the first pass and an accepted tagline, in each form.
struct FormAppendCase {
    std::string label;
    std::optional<std::string> message;  // none: the file does not exist
    std::string signature;
    std::string tagline;  // as the tagline file holds it
    // The whole file expected after the run in this form, with the old message in front.
    std::string dos;
    std::string unix;
};

class FormAppendTest : public FormFileTest, public ::testing::WithParamInterface<FormAppendCase> {
  protected:
    // Runs the same case in one form, with the signature opened first, then the message, the copy
    // and the stamp, all on one table.
    std::string appendIn(TextForm form) {
        ChannelTable table(form);
        const FormAppendCase& test = GetParam();
        // Both forms run in one test and one directory; without this the second run would append
        // to the first one's result. Removing a file that is not there is no error.
        std::filesystem::remove(path("MSG.TXT"));
        if (test.message) writeFile(path("MSG.TXT"), *test.message);
        writeFile(path("SIGNTURE.ZL"), test.signature);
        TextInputFile::open(table, path("SIGNTURE.ZL"), kSignatureChannel, folder());
        SignatureLines signature;
        openMessageFile(table, path("MSG.TXT"), signature);
        copySignature(table, signature);
        appendStamp(table, TextLine::fromFileBytes(test.tagline, form));
        // Writes out what the append buffer still holds, so that the read below sees all of it.
        table.closeAll();
        return readFile(path("MSG.TXT"));
    }
};

TEST_P(FormAppendTest, AppendsInTheBytesOfEachForm) {
    EXPECT_EQ(appendIn(TextForm::Dos), GetParam().dos);
    EXPECT_EQ(appendIn(TextForm::Unix), GetParam().unix);
}

// The additions of a run whose signature is S1 and whose tagline is T, after the message, in
// each form: its line end and its stamp.
std::string additions(const std::string& lineEnd, const std::string& stamp) {
    // The leading line end closes the message's last line or leaves a blank one. With LF and the
    // Unix stamp the result is LF, "S1", LF, "---", LF, stamp, "T", LF.
    return lineEnd + "S1" + lineEnd + "---" + lineEnd + stamp + "T" + lineEnd;
}
// These three are built from the stamps and have to stay below them, since constants of one file
// are initialised in the order they are written.
const std::string kDosAdded = additions("\r\n", kDosStamp);
const std::string kLfAdded = additions("\n", kUnixStamp);
// The Unix form in a message whose lines end in CR LF: the line ends follow the message, the stamp
// stays UTF-8.
const std::string kCrLfAdded = additions("\r\n", kUnixStamp);

// The DOS form writes CR LF whatever the message holds. The Unix form goes by the last line end in
// the message: a lone LF gives LF; CR LF, LF CR or a lone CR gives CR LF; none at all gives LF. In
// "CrLfAcrossReadBlocks" the last 512 of the 515 bytes begin with the LF, its CR just before them,
// and the pair must still be seen as one. Signature text is converted only for the Unix form,
// where the byte 94 becomes C3 B6.
INSTANTIATE_TEST_SUITE_P(
    Messages, FormAppendTest,
    ::testing::Values(
        FormAppendCase{"Missing", std::nullopt, "S1\r\n", "T", kDosAdded, kLfAdded},
        FormAppendCase{"Empty", "", "S1\r\n", "T", kDosAdded, kLfAdded},
        FormAppendCase{"LfMessage", "Hi\nthere\n", "S1", "T", "Hi\nthere\n" + kDosAdded,
                       "Hi\nthere\n" + kLfAdded},
        FormAppendCase{"CrLfMessage", "Hi\r\n", "S1", "T", "Hi\r\n" + kDosAdded,
                       "Hi\r\n" + kCrLfAdded},
        FormAppendCase{"LoneCrMessage", "Hi\r", "S1", "T", "Hi\r" + kDosAdded, "Hi\r" + kCrLfAdded},
        FormAppendCase{"LastLineWithoutEnd", "Hi\nthere", "S1", "T", "Hi\nthere" + kDosAdded,
                       "Hi\nthere" + kLfAdded},
        FormAppendCase{"NoLineEndAtAll", "Hi", "S1", "T", "Hi" + kDosAdded, "Hi" + kLfAdded},
        FormAppendCase{"LfCrPair", "Hi\n\r", "S1", "T", "Hi\n\r" + kDosAdded,
                       "Hi\n\r" + kCrLfAdded},
        FormAppendCase{"LfCrThenLoneLf", "Hi\n\r\n", "S1", "T", "Hi\n\r\n" + kDosAdded,
                       "Hi\n\r\n" + kLfAdded},
        FormAppendCase{"CrLfThenLoneLf", "Hi\r\n\n", "S1", "T", "Hi\r\n\n" + kDosAdded,
                       "Hi\r\n\n" + kLfAdded},
        FormAppendCase{"SubPaddingAfterLf", "Hi\n\x1A\x1A", "S1", "T", "Hi\n" + kDosAdded,
                       "Hi\n" + kLfAdded},
        FormAppendCase{"CrLfAcrossReadBlocks", "Hi\r\n" + std::string(511, 'y'), "S1", "T",
                       "Hi\r\n" + std::string(511, 'y') + kDosAdded,
                       "Hi\r\n" + std::string(511, 'y') + kCrLfAdded},
        FormAppendCase{"LfFarBack", "Hi\n" + std::string(2000, 'y'), "S1", "T",
                       "Hi\n" + std::string(2000, 'y') + kDosAdded,
                       "Hi\n" + std::string(2000, 'y') + kLfAdded},
        FormAppendCase{"CodePage437SignatureIntoAUtf8Message", "Caf\xC3\xA9\n",
                       "-- \r\nJ\x94rg \xFE\r\n", "T",
                       "Caf\xC3\xA9\n\r\n-- \r\nJ\x94rg \xFE\r\n---\r\n" + kDosStamp + "T\r\n",
                       "Caf\xC3\xA9\n\n-- \nJ\xC3\xB6rg \xE2\x96\xA0\n---\n" + kUnixStamp + "T\n"},
        FormAppendCase{"SignatureWithLfLines", "Hi\n", "-- \nJ\xC3\xB6rg\n", "T",
                       "Hi\n\r\n-- \nJ\xC3\xB6rg\n\r\n---\r\n" + kDosStamp + "T\r\n",
                       "Hi\n\n-- \nJ\xC3\xB6rg\n---\n" + kUnixStamp + "T\n"},
        FormAppendCase{"Utf8SignatureGoesOutUnchanged", "Hi\n", "-- \r\nJ\xC3\xB6rg\r\n", "T",
                       "Hi\n\r\n-- \r\nJ\xC3\xB6rg\r\n---\r\n" + kDosStamp + "T\r\n",
                       "Hi\n\n-- \nJ\xC3\xB6rg\n---\n" + kUnixStamp + "T\n"}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace zelto
