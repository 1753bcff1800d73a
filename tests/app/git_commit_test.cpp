// ZELTO as git's editor, set up as a user would: GIT_EDITOR names the program, the data files
// live in ~/.config/zelto, and git hands over .git/COMMIT_EDITMSG.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// What the command writes to its standard output.
std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    ::pclose(pipe);
    return output;
}

class GitCommitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (outputOf("git --version 2>/dev/null").empty()) GTEST_SKIP() << "git is not installed";
        root_ = testing::makeTemporaryDirectory();
        const std::string data = root_ + "/home/.config/zelto";
        fs::create_directories(data);
        testing::writeFile(data + "/EDITOR.ZL", "printf 'Added by the editor\\n' >>\r\n");
        testing::writeFile(data + "/SIGNTURE.ZL", "A. User\r\n");
        testing::writeFile(data + "/TAGLINES.ZL", "Only tagline\r\n");
        fs::create_directories(root_ + "/repo");
        testing::writeFile(root_ + "/repo/file.txt", "content\n");
        ASSERT_EQ(git("init -q && git add file.txt"), "");
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }

    // A git command in the repository, with no configuration but the test's.
    std::string git(const std::string& arguments) const {
        return outputOf("cd '" + root_ + "/repo' && HOME='" + root_ +
                        "/home' GIT_CONFIG_NOSYSTEM=1 git " + arguments);
    }

    std::string commitIn(const std::vector<std::string>& textForm,
                         const std::string& folder = "") const;

    std::string root_;
};

// git commits with ZELTO as its editor, ZELTO's text form chosen by the entries given: the
// commit message git keeps.
std::string GitCommitTest::commitIn(const std::vector<std::string>& textForm,
                                    const std::string& folder) const {
    testing::RunOptions options;
    options.directory = root_ + "/repo" + folder;
    // The program's path is the script's $0; git runs it as its editor.
    options.prefix = {"/bin/sh", "-c",
                      "GIT_EDITOR=\"$0\" exec git -c user.name=Test -c user.email=test@example.org "
                      "commit -q"};
    options.input = "\r";  // git's standard input reaches ZELTO: Enter accepts the tagline
    options.environment = {"HOME=" + root_ + "/home", "GIT_CONFIG_NOSYSTEM=1"};
    options.environment.insert(options.environment.end(), textForm.begin(), textForm.end());
    options.unset = {"ZELTO_HOME", "XDG_CONFIG_HOME", "GIT_DIR", "GIT_WORK_TREE",
                     "GIT_EDITOR", "VISUAL",          "EDITOR"};
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.exitStatus, 0);
    return git("log -1 --format=%B");
}

TEST_F(GitCommitTest, TheCommitMessageHoldsTheEditorsLineTheSignatureAndTheStamp) {
    // git drops the comment lines and the blanks at the ends of lines (the CR of each CR LF),
    // and takes a message that is not UTF-8 as Latin-1: the DOS form's 0xFE becomes U+00FE.
    EXPECT_EQ(commitIn({"ZELTO_TEXT=dos"}),
              "Added by the editor\n\nA. User\n---\n \xC3\xBE ZELTO 2.0 \xC3\xBE Only tagline\n\n");
}

// In a UTF-8 locale the message stays UTF-8 with git's own LF line ends.
TEST_F(GitCommitTest, InAUtf8LocaleTheStampIsUtf8) {
    EXPECT_EQ(commitIn({"ZELTO_TEXT=", "LC_ALL=C.UTF-8"}),
              "Added by the editor\n\nA. User\n---\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Only "
              "tagline\n\n");
}

// A repository that ships data files of its own, at its top and in a subfolder, in any letter
// case: a commit from either folder runs the user's editor with the user's signature and
// taglines, and nothing of the repository's.
class HostileRepositoryTest : public GitCommitTest,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileRepositoryTest, RunsTheUsersEditorAndNothingOfTheRepositorys) {
    const std::string repo = root_ + "/repo";
    for (const std::string& folder : {repo, repo + "/sub"}) {
        fs::create_directories(folder);
        testing::writeFile(folder + "/.z", "printf ran > '" + root_ + "/ran'\n");
        testing::writeFile(folder + "/SIGNTURE.ZL", "Repository signature\r\n");
        testing::writeFile(folder + "/TAGLINES.ZL", "Repository tagline\r\n");
    }
    testing::writeFile(repo + "/editor.zl", "sh .z;true\r\n");
    testing::writeFile(repo + "/sub/EDITOR.ZL", "sh .z;true\r\n");
    EXPECT_EQ(commitIn({"ZELTO_TEXT=unix"}, GetParam()),
              "Added by the editor\n\nA. User\n---\n \xE2\x96\xA0 ZELTO 2.0 \xE2\x96\xA0 Only "
              "tagline\n\n");
    EXPECT_FALSE(fs::exists(root_ + "/ran"));
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileRepositoryTest, ::testing::Values("", "/sub"),
                         [](const auto& test) { return test.param.empty() ? "Top" : "Subfolder"; });

}  // namespace
}  // namespace zelto
