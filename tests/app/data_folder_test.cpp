// Where a run takes its three data files from: ZELTO_HOME when set and not empty ("." for the
// working directory), else $XDG_CONFIG_HOME/zelto or ~/.config/zelto; never the working
// directory unless ZELTO_HOME names it. The message is always taken in the working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

const std::string kStamp = " \xFE ZELTO 2.0 \xFE ";

struct FolderCase {
    std::string label;
    // Set variables, each value a folder under the test's root; an empty value stays empty, one
    // that begins with a dot is relative to the working directory.
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<std::string> folders;  // the folders that hold the three data files
    std::string chosen;                // the folder whose files the run uses; empty: none
    bool lowerCaseNames = false;       // the data files are named editor.zl and so on
};

void PrintTo(const FolderCase& test, std::ostream* out) {
    *out << test.label;
}

// The test's root holds the working directory, a HOME with .config/zelto, an XDG_CONFIG_HOME
// with zelto in it, a folder for ZELTO_HOME and an empty folder.
class DataFolderTest : public ::testing::TestWithParam<FolderCase> {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        for (const char* folder : {"work", "home/.config/zelto", "xdg/zelto", "zhome", "bare"}) {
            fs::create_directories(root_ + "/" + folder);
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    // Files that say which folder they came from.
    void putDataFiles(const std::string& folder, bool lowerCase) {
        const std::string at = root_ + "/" + folder + "/";
        testing::writeFile(at + (lowerCase ? "editor.zl" : "EDITOR.ZL"), "true\r\n");
        testing::writeFile(at + (lowerCase ? "signture.zl" : "SIGNTURE.ZL"),
                           "Sig from " + folder + "\r\n");
        testing::writeFile(at + (lowerCase ? "taglines.zl" : "TAGLINES.ZL"),
                           "Tag from " + folder + "\r\n");
    }

    testing::PipedRun runWith(const FolderCase& test) {
        testing::RunOptions options;
        options.arguments = {"msg.txt"};
        options.directory = root_ + "/work";
        options.input = "\r";
        options.environment = {"HOME=" + root_ + "/home", "ZELTO_TEXT=dos"};
        options.unset = {"ZELTO_HOME", "XDG_CONFIG_HOME"};
        for (auto [name, value] : test.variables) {
            if (!value.empty() && value.front() != '.') value = root_ + "/" + value;
            options.environment.push_back(name + "=" + value);
        }
        return testing::runPiped(options);
    }

    std::string root_;
};

TEST_P(DataFolderTest, TakesTheDataFilesFromOneFolderAndTheMessageFromTheWorkingDirectory) {
    const FolderCase& test = GetParam();
    for (const std::string& folder : test.folders) putDataFiles(folder, test.lowerCaseNames);
    // A working directory without an editor file may still hold the other two.
    if (std::find(test.folders.begin(), test.folders.end(), "work") == test.folders.end()) {
        testing::writeFile(root_ + "/work/SIGNTURE.ZL", "Sig from the wrong folder\r\n");
        testing::writeFile(root_ + "/work/TAGLINES.ZL", "Tag from the wrong folder\r\n");
    }
    testing::writeFile(root_ + "/work/msg.txt", "Hello\r\n");

    const testing::PipedRun run = runWith(test);
    EXPECT_EQ(run.exitStatus, 0);
    if (test.chosen.empty()) {
        EXPECT_EQ(run.output, "\r\nFile not found in module ZELTO    at address 0005:0001\r\n");
        EXPECT_EQ(testing::readFile(root_ + "/work/msg.txt"), "Hello\r\n");
    } else {
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(testing::readFile(root_ + "/work/msg.txt"),
                  "Hello\r\n\r\nSig from " + test.chosen + "\r\n---\r\n" + kStamp + "Tag from " +
                      test.chosen + "\r\n");
        if (test.chosen != "work") {
            EXPECT_FALSE(fs::exists(root_ + "/" + test.chosen + "/msg.txt"));
        }
    }
}

const std::vector<std::string> kEveryFolder = {"work", "zhome", "xdg/zelto", "home/.config/zelto"};
const std::vector<std::string> kAllButWork = {"zhome", "xdg/zelto", "home/.config/zelto"};

INSTANTIATE_TEST_SUITE_P(
    Order, DataFolderTest,
    ::testing::Values(
        FolderCase{"ZeltoHomeComesFirst",
                   {{"ZELTO_HOME", "zhome"}, {"XDG_CONFIG_HOME", "xdg"}},
                   kEveryFolder,
                   "zhome"},
        FolderCase{"ZeltoHomeRelativeToTheWorkingDirectory",
                   {{"ZELTO_HOME", "../zhome"}},
                   kEveryFolder,
                   "zhome"},
        FolderCase{"EmptyZeltoHomeCountsAsUnset",
                   {{"ZELTO_HOME", ""}},
                   kEveryFolder,
                   "home/.config/zelto"},
        FolderCase{
            "ZeltoHomeDotIsTheWorkingDirectory", {{"ZELTO_HOME", "."}}, kEveryFolder, "work"},
        FolderCase{"ZeltoHomeWithoutDataFilesFails", {{"ZELTO_HOME", "bare"}}, kEveryFolder, ""},
        FolderCase{"ZeltoHomeThatDoesNotExistFails", {{"ZELTO_HOME", "none"}}, kEveryFolder, ""},
        FolderCase{"AnEditorFileInTheWorkingDirectoryIsNotUsed",
                   {{"XDG_CONFIG_HOME", "xdg"}},
                   kEveryFolder,
                   "xdg/zelto"},
        FolderCase{"OnlyTheWorkingDirectoryHoldsDataFilesFails", {}, {"work"}, ""},
        FolderCase{"EditorFileMatchedWithoutRegardToCase",
                   {{"ZELTO_HOME", "."}, {"XDG_CONFIG_HOME", "xdg"}},
                   {"work", "xdg/zelto"},
                   "work",
                   true},
        FolderCase{"XdgConfigHomeWhenTheWorkingDirectoryHasNoEditorFile",
                   {{"XDG_CONFIG_HOME", "xdg"}},
                   kAllButWork,
                   "xdg/zelto"},
        FolderCase{"DotConfigWhenXdgConfigHomeIsUnset", {}, kAllButWork, "home/.config/zelto"},
        FolderCase{"DotConfigWhenXdgConfigHomeIsEmpty",
                   {{"XDG_CONFIG_HOME", ""}},
                   kAllButWork,
                   "home/.config/zelto"},
        FolderCase{
            "XdgConfigHomeWithoutDataFilesFails", {{"XDG_CONFIG_HOME", "bare"}}, kAllButWork, ""},
        FolderCase{"NoFolderHoldsDataFiles", {}, {}, ""}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace zelto
