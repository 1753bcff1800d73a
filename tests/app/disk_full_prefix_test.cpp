// A disk that fills up at any byte of what a run adds (a file-size limit of the message's size
// and that many bytes more): the message then holds the user's bytes and the additions up to
// their last whole line, never part of a line and so never part of a character, in both text
// forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

struct FormCase {
    std::string name;
    std::string textForm;  // ZELTO_TEXT
    std::string userText;
};

void PrintTo(const FormCase& test, std::ostream* out) {
    *out << test.name;
}

class DiskFullPrefixTest : public ::testing::TestWithParam<FormCase> {
  protected:
    void SetUp() override {
        directory_ = makeTemporaryDirectory();
        writeFile(path("EDITOR.ZL"), "true\r\n");
        // Characters of two and three bytes in UTF-8: "Grüße" and a box corner in code page 437.
        writeFile(path("SIGNTURE.ZL"),
                  "Gr\x81\xE1"
                  "e\r\n\xDA\xC4\r\n");
        writeFile(path("TAGLINES.ZL"), "\xDA\xC4 Tag\r\n");
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }

    // A run on a message holding the user's text, with room for `room` more bytes (none: no
    // limit); what the message holds afterwards.
    std::string runWithRoom(std::optional<std::size_t> room) const {
        writeFile(path("msg"), GetParam().userText);
        RunOptions options;
        options.arguments = {"msg"};
        options.directory = directory_;
        options.input = "\r";
        options.environment = {"ZELTO_TEXT=" + GetParam().textForm};
        options.unset = {"COMSPEC", "ZELTO_LEVEL"};
        if (room) {
            options.prefix = {"prlimit",
                              "--fsize=" + std::to_string(GetParam().userText.size() + *room)};
        }
        PipedRun result = runPiped(options);
        EXPECT_EQ(result.exitStatus, 0);
        return readFile(path("msg"));
    }

    std::string directory_;
};

TEST_P(DiskFullPrefixTest, TheMessageEndsOnTheLastWholeLineThatFitted) {
    const std::string& user = GetParam().userText;
    const std::string whole = runWithRoom(std::nullopt);
    ASSERT_TRUE(whole.starts_with(user));
    const std::string additions = whole.substr(user.size());
    ASSERT_GT(additions.size(), 20u);
    for (std::size_t room = 0; room < additions.size(); ++room) {
        const std::size_t lineEnd = additions.substr(0, room).rfind('\n');
        const std::size_t kept = lineEnd == std::string::npos ? 0 : lineEnd + 1;
        EXPECT_EQ(runWithRoom(room), user + additions.substr(0, kept)) << "room for " << room;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DiskFullPrefixTest,
                         ::testing::Values(FormCase{"Dos", "dos", "Hello\r\n"},
                                           FormCase{"Unix", "unix", "Hello\n"}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto::testing
