// A message that a client hands to the editor again (an edit of the draft after the first run):
// one that ends with the block a run adds (the signature, the separator and a stamp line) gets
// nothing more; one that ends with the blank line and the signature gets only the separator and
// the stamp; a stamp anywhere else (forwarded, quoted, with more text after it) is someone else's
// and the message is signed as usual. Lines are compared as clients keep them, without line ends
// and trailing blanks. Whole piped runs, in both text forms; the editor leaves the message as it
// is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

enum class Form { Dos, Unix };

struct AgainCase {
    std::string name;
    Form form;
    std::string message;  // before the run
    std::string after;    // after it
};

void PrintTo(const AgainCase& test, std::ostream* out) {
    *out << test.name;
}

const std::string kDosStamp = "---\r\n \xFE ZELTO 2.0 \xFE Tag\r\n";
const std::string kUnixStamp = "---\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Tag\n";
// The signature file holds "Gr\x81\xE1e" in code page 437: "Grüße" in UTF-8 in the Unix form.
const std::string kDosSignature =
    "\r\n-- \r\nA. User\r\nGr\x81\xE1"
    "e\r\n";
const std::string kUnixSignature =
    "\n-- \nA. User\nGr\xC3\xBC\xC3\x9F"
    "e\n";

// The signature as the run writes it, and as a client keeps it: "-- " cut to "--".
const std::vector<std::string> kDosSignatureLines = {"", "-- ", "A. User",
                                                     "Gr\x81\xE1"
                                                     "e"};
const std::vector<std::string> kUnixSignatureLines = {"", "-- ", "A. User",
                                                      "Gr\xC3\xBC\xC3\x9F"
                                                      "e"};
const std::vector<std::string> kDosClientSignatureLines = {"", "--", "A. User",
                                                           "Gr\x81\xE1"
                                                           "e"};
const std::vector<std::string> kUnixClientSignatureLines = {"", "--", "A. User",
                                                            "Gr\xC3\xBC\xC3\x9F"
                                                            "e"};

std::string joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}
std::string crLfLines(const std::vector<std::string>& lines) {
    return joined(lines, "\r\n");
}
std::string lfLines(const std::vector<std::string>& lines) {
    return joined(lines, "\n");
}

// Someone else's message forwarded inline, with their signature and a stamp of their own.
const std::vector<std::string> kDosForwarded = {
    "Hi, see below.", "",    "----- Forwarded message from B. Other -----",
    "Their text",     "",    "-- ",
    "B. Other",       "---", " \xFE ZELTO 2.0 \xFE Theirs"};
const std::vector<std::string> kUnixForwarded = {
    "Hi, see below.", "",    "----- Forwarded message from B. Other -----", "Their text", "", "-- ",
    "B. Other",       "---", " \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Theirs"};
const std::string kEndForwarded = "----- End forwarded message -----";

std::vector<std::string> plus(std::vector<std::string> lines, const std::string& line) {
    lines.push_back(line);
    return lines;
}

class SignedAgainTest : public ::testing::TestWithParam<AgainCase> {
  protected:
    void SetUp() override {
        directory_ = makeTemporaryDirectory();
        writeFile(path("EDITOR.ZL"), "true\r\n");
        writeFile(path("SIGNTURE.ZL"),
                  "-- \r\nA. User\r\nGr\x81\xE1"
                  "e\r\n");
        writeFile(path("TAGLINES.ZL"), "Tag\r\n");
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }

    PipedRun run(Form form) const {
        RunOptions options;
        options.arguments = {"msg"};
        options.directory = directory_;
        options.input = "\r";
        options.environment = {form == Form::Dos ? "ZELTO_TEXT=dos" : "ZELTO_TEXT=unix"};
        options.unset = {"COMSPEC", "ZELTO_LEVEL"};
        return runPiped(options);
    }

    std::string directory_;
};

TEST_P(SignedAgainTest, AddsOnlyWhatTheMessageLacks) {
    const AgainCase& test = GetParam();
    writeFile(path("msg"), test.message);
    PipedRun result = run(test.form);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readFile(path("msg")), test.after);
}

// A second run on what the first one wrote adds nothing, whatever the tagline.
TEST_P(SignedAgainTest, ASecondRunAddsNothing) {
    const AgainCase& test = GetParam();
    writeFile(path("msg"), test.message);
    run(test.form);
    const std::string once = readFile(path("msg"));
    PipedRun again = run(test.form);
    EXPECT_EQ(again.exitStatus, 0);
    EXPECT_EQ(again.output, "");
    EXPECT_EQ(readFile(path("msg")), once);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SignedAgainTest,
    ::testing::Values(
        AgainCase{"DosFirstRun", Form::Dos, "Hi\r\n", "Hi\r\n" + kDosSignature + kDosStamp},
        AgainCase{"UnixFirstRun", Form::Unix, "Hi\n", "Hi\n" + kUnixSignature + kUnixStamp},
        AgainCase{"DosStamped", Form::Dos, "Hi\r\n" + kDosSignature + kDosStamp,
                  "Hi\r\n" + kDosSignature + kDosStamp},
        AgainCase{"UnixStamped", Form::Unix, "Hi\n" + kUnixSignature + kUnixStamp,
                  "Hi\n" + kUnixSignature + kUnixStamp},
        // A stamp with the other form's square counts as long as it ends the message.
        AgainCase{"UnixStampedInTheDosForm", Form::Unix,
                  "Hi\r\n" + crLfLines(kUnixSignatureLines) + kDosStamp,
                  "Hi\r\n" + crLfLines(kUnixSignatureLines) + kDosStamp},
        AgainCase{"DosOnlyTheSignature", Form::Dos, "Hi\r\n" + kDosSignature,
                  "Hi\r\n" + kDosSignature + kDosStamp},
        AgainCase{"UnixOnlyTheSignature", Form::Unix, "Hi\n" + kUnixSignature,
                  "Hi\n" + kUnixSignature + kUnixStamp},
        AgainCase{"UnixOnlyTheSignatureInCrLf", Form::Unix,
                  "Hi\r\n\r\n-- \r\nA. User\r\nGr\xC3\xBC\xC3\x9F"
                  "e\r\n",
                  "Hi\r\n\r\n-- \r\nA. User\r\nGr\xC3\xBC\xC3\x9F"
                  "e\r\n---\r\n \xE2\x96\xA0 "
                  "ZELTO 2.0 \xE2\x96\xA0 Tag\r\n"},
        AgainCase{"UnixOnlyTheSignatureThenBlankLines", Form::Unix,
                  "Hi\n" + kUnixSignature + "\n\n", "Hi\n" + kUnixSignature + "\n\n" + kUnixStamp},
        AgainCase{"DosTheMessageIsOnlyTheSignature", Form::Dos, kDosSignature,
                  kDosSignature + kDosStamp},
        // What is not ours at the very start of its line, or without the separator before it,
        // is the user's text.
        AgainCase{"DosQuotedStamp", Form::Dos, "> ---\r\n> \xFE ZELTO 2.0 \xFE Old\r\n",
                  "> ---\r\n> \xFE ZELTO 2.0 \xFE Old\r\n" + kDosSignature + kDosStamp},
        AgainCase{
            "UnixQuotedStamp", Form::Unix, "> ---\n> \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Old\n",
            "> ---\n> \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Old\n" + kUnixSignature + kUnixStamp},
        AgainCase{"UnixStampWithoutTheSeparator", Form::Unix,
                  "Hi\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Old\n",
                  "Hi\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Old\n" + kUnixSignature + kUnixStamp},
        // The signature lines must be the message's own last lines, after a blank line.
        AgainCase{"UnixSignatureWithoutTheBlankLine", Form::Unix,
                  "Hi\n-- \nA. User\nGr\xC3\xBC\xC3\x9F"
                  "e\n",
                  "Hi\n-- \nA. User\nGr\xC3\xBC\xC3\x9F"
                  "e\n" +
                      kUnixSignature + kUnixStamp},
        AgainCase{"UnixSignatureThenMoreText", Form::Unix, "Hi\n" + kUnixSignature + "PS\n",
                  "Hi\n" + kUnixSignature + "PS\n" + kUnixSignature + kUnixStamp},
        // A client cut "-- " to "--" and wrote CR LF: still the run's own block.
        AgainCase{"DosOwnBlockAsAClientKeepsIt", Form::Dos,
                  "Hi\r\n" + crLfLines(kDosClientSignatureLines) + kDosStamp,
                  "Hi\r\n" + crLfLines(kDosClientSignatureLines) + kDosStamp},
        AgainCase{"UnixOwnBlockAsAClientKeepsIt", Form::Unix,
                  "Hi\r\n" + crLfLines(kUnixClientSignatureLines) +
                      "---\r\n \xE2\x96\xA0 ZELTO 2.0 "
                      "\xE2\x96\xA0 Tag\r\n",
                  "Hi\r\n" + crLfLines(kUnixClientSignatureLines) +
                      "---\r\n \xE2\x96\xA0 ZELTO 2.0 "
                      "\xE2\x96\xA0 Tag\r\n"},
        // Your signature alone at the end, as a client keeps it: only the stamp is added.
        AgainCase{"DosSignatureAsAClientKeepsIt", Form::Dos,
                  "Hi\r\n" + crLfLines(kDosClientSignatureLines),
                  "Hi\r\n" + crLfLines(kDosClientSignatureLines) + kDosStamp},
        AgainCase{"UnixSignatureAsAClientKeepsIt", Form::Unix,
                  "Hi\n" + lfLines(kUnixClientSignatureLines),
                  "Hi\n" + lfLines(kUnixClientSignatureLines) + kUnixStamp},
        // Someone else's signature and stamp, forwarded inline: the message is signed as usual.
        AgainCase{"DosForwardedThenItsEndLine", Form::Dos,
                  crLfLines(plus(kDosForwarded, kEndForwarded)),
                  crLfLines(plus(kDosForwarded, kEndForwarded)) + kDosSignature + kDosStamp},
        AgainCase{"UnixForwardedThenItsEndLine", Form::Unix,
                  lfLines(plus(kUnixForwarded, kEndForwarded)),
                  lfLines(plus(kUnixForwarded, kEndForwarded)) + kUnixSignature + kUnixStamp},
        AgainCase{"DosForwardedAtTheEnd", Form::Dos, crLfLines(kDosForwarded),
                  crLfLines(kDosForwarded) + kDosSignature + kDosStamp},
        AgainCase{"UnixForwardedAtTheEnd", Form::Unix, lfLines(kUnixForwarded),
                  lfLines(kUnixForwarded) + kUnixSignature + kUnixStamp},
        // Your own block with more text after it is an old one.
        AgainCase{
            "DosStampThenPostscript", Form::Dos,
            "Hi\r\n" + kDosSignature + kDosStamp + "P.S. more\r\n",
            "Hi\r\n" + kDosSignature + kDosStamp + "P.S. more\r\n" + kDosSignature + kDosStamp},
        AgainCase{
            "UnixStampThenPostscript", Form::Unix,
            "Hi\n" + kUnixSignature + kUnixStamp + "P.S. more\n",
            "Hi\n" + kUnixSignature + kUnixStamp + "P.S. more\n" + kUnixSignature + kUnixStamp},
        // A stamp of ours after someone else's signature is not our block.
        AgainCase{"UnixStampAfterAnotherSignature", Form::Unix,
                  "Hi\n\n-- \nB. Other\n" + kUnixStamp,
                  "Hi\n\n-- \nB. Other\n" + kUnixStamp + kUnixSignature + kUnixStamp}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto::testing
