// Where the additions to the message start: over the Ctrl-Z padding at the file's end (the
// SUB bytes among its last 128 from which on nothing else follows), else at its end. A SUB
// that other bytes follow is the user's text and stays with every byte after it.
#include <gtest/gtest.h>

#include <string>

#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "support/file_fixture.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

const std::string kSub = "\x1A";
// What the test appends: a line end, then a line.
const std::string kAdded = "\r\n---\r\n";

struct EndMarkCase {
    std::string label;
    std::string message;
    std::string after;
};

void PrintTo(const EndMarkCase& test, std::ostream* out) {
    *out << test.label;
}

class EndMarkTest : public testing::FileFixture,
                    public ::testing::WithParamInterface<EndMarkCase> {};

TEST_P(EndMarkTest, TheAdditionsOverwriteOnlyTheEndPadding) {
    testing::writeFile(path("MSG.TXT"), GetParam().message);
    TextAppendFile::open(channels, path("MSG.TXT"), kMessageChannel);
    TextAppendFile::writeLine(channels, "", kMessageChannel);
    TextAppendFile::writeLine(channels, "---", kMessageChannel);
    TextAppendFile::close(channels, kMessageChannel);
    EXPECT_EQ(testing::readFile(path("MSG.TXT")), GetParam().after);
}

std::string subs(std::size_t count) {
    return std::string(count, '\x1A');
}

INSTANTIATE_TEST_SUITE_P(
    Messages, EndMarkTest,
    ::testing::Values(
        EndMarkCase{"Empty", "", kAdded}, EndMarkCase{"NoSub", "Hi", "Hi" + kAdded},
        EndMarkCase{"SubAtTheVeryEnd", "Hi\r\n" + kSub, "Hi\r\n" + kAdded},
        EndMarkCase{"SubThenSubPadding", "Hi\r\n" + subs(3), "Hi\r\n" + kAdded},
        // The file is never shortened: padding beyond the additions stays behind them.
        EndMarkCase{"PaddingLongerThanTheAdditions", "Hi" + subs(20), "Hi" + kAdded + subs(13)},
        EndMarkCase{"SubThenText", "Hi" + kSub + "there\r\n", "Hi" + kSub + "there\r\n" + kAdded},
        EndMarkCase{"SubThenTextThenSub", "Hi" + kSub + "ab" + kSub, "Hi" + kSub + "ab" + kAdded},
        EndMarkCase{"SubThenTextThenPadding", "Hi" + kSub + "ab" + subs(2),
                    "Hi" + kSub + "ab" + kAdded},
        EndMarkCase{"SubFirstOfTheLast128ThenText", kSub + std::string(127, 'o'),
                    kSub + std::string(127, 'o') + kAdded},
        // Only the last 128 bytes are looked at: padding that starts before them is kept up to
        // there.
        EndMarkCase{"PaddingLongerThanTheLast128", "Hi" + subs(200),
                    "Hi" + subs(72) + kAdded + subs(121)},
        EndMarkCase{"SubBeforeTheLast128", "Hi" + kSub + std::string(200, 'f'),
                    "Hi" + kSub + std::string(200, 'f') + kAdded}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace zelto
