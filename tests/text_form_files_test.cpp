// The data files and the message in both text forms, side by side: what the readers take and
// what the appends write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/text_line.h"
#include "base/utf8.h"
#include "files/message_file.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "support/file_fixture.h"
#include "support/text_form_scope.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::readFile;
using testing::ScopedTextForm;
using testing::writeFile;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// The characters of the lines that a file reads as, each written out as UTF-8 so that a table
// can show them.
class FormFileTest : public testing::FileFixture {};

// 0xFE in code page 437 and E2 96 A0 in UTF-8 are the same character, the black square, so the two
// stamps look alike and differ only in bytes.
const std::string kDosStamp = " \xFE ZELTO 2.0 \xFE ";
const std::string kUnixStamp = " \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 ";

// The message after the first pass and an accepted tagline, in each form.
struct FormAppendCase {
    // The dos and unix members hold the whole message file expected afterwards, old text included,
    // not just what was added.
    std::string label;
    std::optional<std::string> message;  // none: the file does not exist
    std::string signature;
    std::string tagline;  // as the tagline file holds it
    std::string dos;
    std::string unix;
};

class FormAppendTest : public FormFileTest, public ::testing::WithParamInterface<FormAppendCase> {
  protected:
    std::string appendIn(TextForm form) {
        ScopedTextForm scope(form);
        const FormAppendCase& test = GetParam();
        std::filesystem::remove(path("MSG.TXT"));
        if (test.message) writeFile(path("MSG.TXT"), *test.message);
        writeFile(path("SIGNTURE.ZL"), test.signature);
        TextInputFile::open(path("SIGNTURE.ZL"), kSignatureChannel);
        openMessageFile(path("MSG.TXT"));
        copySignature();
        appendStamp(TextLine::fromFileBytes(test.tagline));
        closeAllFiles();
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
    // The leading line end gives a blank line after a message that already ends its last line, and
    // merely ends that line otherwise: "Hi" becomes "Hi", then "S1" on the next line.
    return lineEnd + "S1" + lineEnd + "---" + lineEnd + stamp + "T" + lineEnd;
}
// These are built from the stamps while the program starts, so they must stay below them in this
// file: initialisation goes from top to bottom.
const std::string kDosAdded = additions("\r\n", kDosStamp);
const std::string kLfAdded = additions("\n", kUnixStamp);
const std::string kCrLfAdded = additions("\r\n", kUnixStamp);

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
        FormAppendCase{"Utf8SignatureGoesOutUnchanged", "Hi\n", "-- \r\nJ\xC3\xB6rg\r\n", "T",
                       "Hi\n\r\n-- \r\nJ\xC3\xB6rg\r\n---\r\n" + kDosStamp + "T\r\n",
                       "Hi\n\n-- \nJ\xC3\xB6rg\n---\n" + kUnixStamp + "T\n"}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace zelto
