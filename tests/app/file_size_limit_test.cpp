// A message already at the process's file-size limit: the first write past it would raise
// SIGXFSZ, whose default ends the process with the terminal raw and nothing reported.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/zelto_process.h"

namespace zelto {
namespace {

TEST(FileSizeLimitTest, AMessageAtTheLimitIsADiskFullAndStaysUnchanged) {
    const std::string directory = testing::makeTemporaryDirectory();
    testing::writeFile(directory + "/EDITOR.ZL", "true\r\n");
    // More than a buffer of signature, so that the first write-out comes with the copy.
    std::string signature;
    for (int line = 0; line < 60; ++line)
        signature += "Signature line " + std::to_string(line) + "\r\n";
    testing::writeFile(directory + "/SIGNTURE.ZL", signature);
    testing::writeFile(directory + "/TAGLINES.ZL", "Tag\r\n");
    const std::string message(1000, 'm');
    testing::writeFile(directory + "/msg.txt", message);

    // The run must start with SIGXFSZ at its default, as a shell starts it.
    std::signal(SIGXFSZ, SIG_DFL);
    testing::RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory;
    options.prefix = {"prlimit", "--fsize=" + std::to_string(message.size())};
    const testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.output, "\r\nDisk full in module ZELTO    at address 000C:0001\r\n");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(testing::readFile(directory + "/msg.txt"), message);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace zelto
