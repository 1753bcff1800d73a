#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

TEST(TaglineRunTest, MissingTaglineFileFailsAtTheFirstPickBeforeTheEditor) {
    const std::string directory = testing::makeTemporaryDirectory();
    testing::writeFile(directory + "/EDITOR.ZL", "touch EDITED\r\n");
    testing::writeFile(directory + "/SIGNTURE.ZL", "sig\r\n");
    testing::RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory;
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("\r\nFile not found in module "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" at address 0007:0001\r\n"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(directory + "/EDITED"));
    EXPECT_FALSE(fs::exists(directory + "/msg.txt"));
    EXPECT_FALSE(fs::exists(directory + "/MSG.TXT"));
    fs::remove_all(directory);
}

}  // namespace
}  // namespace zelto
