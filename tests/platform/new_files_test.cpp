// Whole new files for the user: written under a temporary name, then linked under their own,
// never over a file that is there, and no temporary file left behind either way.
#include "platform/new_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class NewFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        folder_ = platform::openDirectory(platform::HeldDirectory::root(), root_);
        ASSERT_FALSE(folder_.isNone());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_;
    platform::HeldDirectory folder_;
};

TEST_F(NewFilesTest, ANewFileHoldsExactlyItsBytesAndNothingElseIsLeft) {
    const std::string bytes("-- \nA. User\n\0after a NUL\n", 25);
    ASSERT_EQ(platform::placeNewFile(folder_, "SIGNTURE.ZL", bytes), 0);
    EXPECT_EQ(testing::readFile(root_ + "/SIGNTURE.ZL"), bytes);
    EXPECT_EQ(namesIn(root_), std::set<std::string>{"SIGNTURE.ZL"});
}

TEST_F(NewFilesTest, AFileThatIsThereIsNeverReplaced) {
    testing::writeFile(root_ + "/EDITOR.ZL", "vim\n");
    EXPECT_EQ(platform::placeNewFile(folder_, "EDITOR.ZL", "vi\n"), EEXIST);
    EXPECT_EQ(testing::readFile(root_ + "/EDITOR.ZL"), "vim\n");
    // A link that leads nowhere is there too: nothing is made through it.
    fs::create_symlink(root_ + "/elsewhere", root_ + "/TAGLINES.ZL");
    EXPECT_EQ(platform::placeNewFile(folder_, "TAGLINES.ZL", "x\n"), EEXIST);
    EXPECT_FALSE(fs::exists(root_ + "/elsewhere"));
    EXPECT_EQ(namesIn(root_), (std::set<std::string>{"EDITOR.ZL", "TAGLINES.ZL"}));
}

TEST_F(NewFilesTest, AFolderIsMadeOnceAndForItsOwnerOnly) {
    ASSERT_EQ(platform::makeDirectory(folder_, "zelto"), 0);
    EXPECT_EQ(fs::status(root_ + "/zelto").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(platform::makeDirectory(folder_, "zelto"), EEXIST);
    EXPECT_EQ(platform::makeDirectory(platform::HeldDirectory(), "zelto"), ENOENT);
}

}  // namespace
}  // namespace zelto
