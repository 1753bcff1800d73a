// The bounds of reading mail, with limits small enough for a test: a message over the size or
// the count of parts is passed over with a note, and the messages around it are still read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collect/mail_texts.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

struct Read {
    std::vector<std::string> texts;
    std::vector<std::string> notes;
    int error = 0;
};

Read readWithLimits(const std::string& bytes, const MailLimits& limits) {
    const std::string root = testing::makeTemporaryDirectory();
    testing::writeFile(root + "/mbox", bytes);
    Read read;
    MailTextTaker take;
    take.text = [&](std::string_view text, TextSource) { read.texts.emplace_back(text); };
    take.note = [&](std::string_view note) { read.notes.emplace_back(note); };
    read.error = readMailTexts(root + "/mbox", take, limits);
    fs::remove_all(root);
    return read;
}

// A message is read only when a stamp may be in it: each body here has a line that begins with
// a square.
const std::string kSquare = "\xE2\x96\xA0";

std::string mboxMessage(const std::string& body, const std::string& headers = "") {
    return "From a@example.org Tue Dec 22 12:00:00 2026\nFrom: a@example.org\n" + headers + "\n" +
           body + "\n";
}

TEST(MailLimitsTest, MessageOverTheSizeIsSkippedWithANote) {
    const std::string big = mboxMessage(std::string(3000, 'x') + "\nbig\n");
    const Read read =
        readWithLimits(mboxMessage(kSquare + " first\n") + big + mboxMessage(kSquare + " last\n"),
                       MailLimits{2000, 100});
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.texts,
              (std::vector<std::string>{kSquare + " first\n\n", kSquare + " last\n\n"}));
    EXPECT_EQ(read.notes, std::vector<std::string>{"a message over 16 MiB is skipped"});
}

TEST(MailLimitsTest, MessageOfTooManyPartsIsSkippedWithANote) {
    std::string parts;
    for (int part = 0; part < 20; ++part)
        parts += "--b\nContent-Type: text/plain\n\n" + kSquare + " part\n";
    parts += "--b--\n";
    const Read read =
        readWithLimits(mboxMessage(parts, "Content-Type: multipart/mixed; boundary=b\n") +
                           mboxMessage(kSquare + " last\n"),
                       MailLimits{1 << 20, 10});
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.texts, std::vector<std::string>{kSquare + " last\n\n"});
    EXPECT_EQ(read.notes,
              std::vector<std::string>{"a message of more than 10,000 parts is skipped"});
}

TEST(MailLimitsTest, MessageWithoutASquareIsPassedOver) {
    const Read read =
        readWithLimits(mboxMessage("nothing\n") + mboxMessage(kSquare + " some\n"), MailLimits{});
    EXPECT_EQ(read.texts, std::vector<std::string>{kSquare + " some\n\n"});
}

TEST(MailLimitsTest, FlowedLinesAreJoinedAtTheirQuoteDepth) {
    EXPECT_EQ(joinedFlowedLines("> one \n> two\n>> three \n>> four\n -- \nfive\n", false),
              "> one two\n>> three four\n-- \nfive\n");
    EXPECT_EQ(joinedFlowedLines("glued \nto \ngether\n", true), "gluedtogether\n");
}

}  // namespace
}  // namespace zelto
