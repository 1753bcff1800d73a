#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::makeTemporaryDirectory;
using testing::PipedRun;
using testing::readFile;
using testing::RunOptions;
using testing::runPiped;
using testing::writeFile;

std::string reportLine(const std::string& text, const std::string& address) {
    return "\r\n" + text + " in module ZELTO    at address " + address + "\r\n";
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

constexpr unsigned kNobody = 65534;

// A run without a terminal in a directory holding the three data files; standard input is
// empty, so the run ends where the menu would wait for a key.
class RunFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = makeTemporaryDirectory();
        writeFile(file("EDITOR.ZL"), "true\r\n");
        writeFile(file("SIGNTURE.ZL"), "Sig one\r\nSig two\r\n");
        writeFile(file("TAGLINES.ZL"), "Tag one\r\n");
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string file(const std::string& name) const { return directory + "/" + name; }

    PipedRun run(const std::string& message, std::vector<std::string> prefix = {},
                 std::string keys = "") {
        RunOptions options;
        options.arguments = {message};
        options.directory = directory;
        options.prefix = std::move(prefix);
        options.input = std::move(keys);
        return runPiped(options);
    }

    std::string directory;
};

TEST_F(RunFaultTest, AFirstPassAppendsTheBlankLineAndTheSignature) {
    writeFile(file("msg.txt"), "Hello\r\n");
    PipedRun result = run("msg.txt");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(readFile(file("msg.txt")), "Hello\r\n\r\nSig one\r\nSig two\r\n");
}

struct FaultCase {
    std::string label;
    std::function<void(const std::string& directory)> arrange;
    std::string message;  // the name on the command line
    std::string report;
    std::optional<std::string> messageAfter;  // what msg.txt holds after the run; none: no file
};

class DataFileFaultTest : public RunFaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DataFileFaultTest, ReportsTheFaultAndLeavesTheMessageAlone) {
    const FaultCase& test = GetParam();
    writeFile(file("msg.txt"), "Hello\r\n");
    std::vector<std::string> prefix;
    // Root is granted every permission, so the run goes as an ordinary user that owns msg.txt.
    if (runningAsRoot()) {
        ::chmod(directory.c_str(), 0777);
        EXPECT_EQ(::chown(file("msg.txt").c_str(), kNobody, kNobody), 0);
        prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    test.arrange(directory);
    PipedRun result = run(test.message, prefix);
    EXPECT_EQ(result.output, test.report);
    EXPECT_EQ(result.exitStatus, 0);
    if (test.messageAfter) {
        ::chmod(file("msg.txt").c_str(), 0644);
        EXPECT_EQ(readFile(file("msg.txt")), *test.messageAfter);
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(file("msg.txt")));
    }
}

void removeFile(const std::string& path) {
    std::filesystem::remove(path);
}
void makeDirectory(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DataFileFaultTest,
    ::testing::Values(
        FaultCase{"MissingEditorFile", [](auto dir) { removeFile(dir + "/EDITOR.ZL"); }, "msg.txt",
                  reportLine("File not found", "0005:0001"), "Hello\r\n"},
        FaultCase{"MissingSignatureFile", [](auto dir) { removeFile(dir + "/SIGNTURE.ZL"); },
                  "msg.txt", reportLine("File not found", "0005:0002"), "Hello\r\n"},
        FaultCase{"EditorFileIsADirectory", [](auto dir) { makeDirectory(dir + "/EDITOR.ZL"); },
                  "msg.txt", reportLine("Path/File access error", "0005:0001"), "Hello\r\n"},
        FaultCase{"SignatureFileIsADirectory",
                  [](auto dir) { makeDirectory(dir + "/SIGNTURE.ZL"); }, "msg.txt",
                  reportLine("Path/File access error", "0005:0002"), "Hello\r\n"},
        FaultCase{"UnreadableEditorFile",
                  [](auto dir) { ::chmod((dir + "/EDITOR.ZL").c_str(), 0); }, "msg.txt",
                  reportLine("Path/File access error", "0005:0001"), "Hello\r\n"},
        FaultCase{"EmptyEditorFile", [](auto dir) { writeFile(dir + "/EDITOR.ZL", "  "); },
                  "msg.txt", reportLine("Input past end of file", "0006:0001"), "Hello\r\n"},
        FaultCase{"MessageIsADirectory", [](auto dir) { makeDirectory(dir + "/msg.txt"); },
                  "msg.txt", reportLine("Path/File access error", "000A:0001"), std::nullopt},
        FaultCase{"ReadOnlyMessage", [](auto dir) { ::chmod((dir + "/msg.txt").c_str(), 0444); },
                  "msg.txt", reportLine("Path/File access error", "000A:0001"), "Hello\r\n"},
        FaultCase{"WriteOnlyMessage", [](auto dir) { ::chmod((dir + "/msg.txt").c_str(), 0222); },
                  "msg.txt", reportLine("Path/File access error", "000A:0001"), "Hello\r\n"},
        FaultCase{"MissingDirectory", [](auto) {}, "nodir/msg.txt",
                  reportLine("Path not found", "000A:0001"), "Hello\r\n"},
        FaultCase{"MessageIsTheSignatureFile", [](auto) {}, "SIGNTURE.ZL",
                  reportLine("File already open", "000A:0001"), "Hello\r\n"},
        FaultCase{"MessageLinksToTheSignatureFile",
                  [](auto dir) {
                      removeFile(dir + "/msg.txt");
                      std::filesystem::create_symlink("SIGNTURE.ZL", dir + "/msg.txt");
                  },
                  "msg.txt", reportLine("File already open", "000A:0001"),
                  "Sig one\r\nSig two\r\n"}),
    [](const auto& test) { return test.param.label; });

// A data folder that may not be searched cannot tell whether it holds the editor file: opening
// it is an access error, not a missing file.
TEST_F(RunFaultTest, ADataFolderThatCannotBeSearchedIsAnAccessError) {
    const std::string data = file("data");
    std::filesystem::create_directory(data);
    for (const char* name : {"EDITOR.ZL", "SIGNTURE.ZL", "TAGLINES.ZL"}) {
        std::filesystem::rename(file(name), data + "/" + name);
    }
    writeFile(file("msg.txt"), "Hello\r\n");
    RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory;
    options.environment = {"ZELTO_HOME=" + data};
    // Root may search every folder, so the run goes as an ordinary user that owns msg.txt.
    if (runningAsRoot()) {
        ::chmod(directory.c_str(), 0777);
        EXPECT_EQ(::chown(file("msg.txt").c_str(), kNobody, kNobody), 0);
        options.prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    ::chmod(data.c_str(), 0);
    PipedRun result = runPiped(options);
    ::chmod(data.c_str(), 0755);
    EXPECT_EQ(result.output, reportLine("Path/File access error", "0005:0001"));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(readFile(file("msg.txt")), "Hello\r\n");
}

// A full disk: a file system of one page, or a file-size limit of as many bytes.
class DiskFullTest : public RunFaultTest, public ::testing::WithParamInterface<bool> {
  protected:
    static constexpr std::size_t kRoom = 4096;

    void SetUp() override {
        RunFaultTest::SetUp();
        volume = file("volume");
        std::filesystem::create_directory(volume);
        if (!useFileSystem()) return;
        if (!runningAsRoot()) GTEST_SKIP() << "mounting a small file system needs root";
        if (::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=4096") != 0) {
            GTEST_SKIP() << "no tmpfs could be mounted";
        }
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount(volume.c_str());
        RunFaultTest::TearDown();
    }

    bool useFileSystem() const { return GetParam(); }

    PipedRun runOn(const std::string& message, std::string keys = "") {
        if (useFileSystem()) return run(message, {}, std::move(keys));
        return run(message, {"prlimit", "--fsize=" + std::to_string(kRoom)}, std::move(keys));
    }

    std::string volume;
    bool mounted = false;
};

TEST_P(DiskFullTest, KeepsTheBytesWrittenBeforeAndTheTextBeforeTheWritePosition) {
    // The additions start on the SUB; three buffers of them fit, the fourth only in part.
    std::string userText(3000, 'u');
    std::string message = useFileSystem() ? volume + "/msg.txt" : file("msg.txt");
    writeFile(message, userText + "\x1A");
    std::string signature;
    for (int line = 0; line < 100; ++line)
        signature += "Signature line " + std::to_string(line) + "\r\n";
    writeFile(file("SIGNTURE.ZL"), signature);

    PipedRun result = runOn(message);
    EXPECT_EQ(result.output, reportLine("Disk full", "000C:0001"));
    EXPECT_EQ(result.exitStatus, 0);
    // What fitted, cut back to its last whole line.
    std::string additions = "\r\n" + signature;
    std::string fitted = additions.substr(0, kRoom - userText.size());
    EXPECT_EQ(readFile(message), userText + fitted.substr(0, fitted.rfind('\n') + 1));
}

TEST_P(DiskFullTest, AFullDiskAtTheCloseIsReported) {
    // Everything appended waits in the buffer until the close: at the end of the input in the
    // menu, or at the close after Enter accepted the tagline. Either way the address is that of
    // closing the message file.
    for (const std::string keys : {"", "\r"}) {
        std::string userText(kRoom - 3, 'u');
        std::string message = useFileSystem() ? volume + "/msg.txt" : file("msg.txt");
        writeFile(message, userText);
        PipedRun result = runOn(message, keys);
        EXPECT_EQ(result.output, reportLine("Disk full", "000F:0002"));
        // "\r\nS" fitted; the S of a line that could not be ended is taken back.
        EXPECT_EQ(readFile(message), userText + "\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, DiskFullTest, ::testing::Values(true, false),
                         [](const auto& test) {
                             return test.param ? "SmallFileSystem" : "FileSizeLimit";
                         });

}  // namespace
}  // namespace zelto
