// A working directory whose path is longer than PATH_MAX: the host refuses every path that long,
// so the run must reach its files relative to directories it holds open.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/zelto_process.h"

namespace zelto {
namespace {

// 25 levels of 200 characters, each with its slash, add 25 * 201 = 5025 bytes to the root's path,
// past the 4096 of PATH_MAX on Linux. One part alone stays below the usual 255-byte limit for a
// name, so each level can still be created.
constexpr int kDepth = 25;
const std::string kPart(200, 'd');

void writeAt(int directory, const std::string& name, const std::string& bytes) {
    int file = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) throw std::runtime_error("cannot create " + name);
    if (::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot write " + name);
    }
    ::close(file);
}

std::string readAt(int directory, const std::string& name) {
    int file = ::openat(directory, name.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file becomes a text that the comparison in the test reports as a mismatch.
    if (file < 0) return "(missing)";
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(file);
    return bytes;
}

// Removes everything below the directory, however deep, without ever naming a long path.
void emptyDirectory(int directory) {
    // closedir also closes the descriptor that fdopendir took over, so the listing gets a
    // duplicate. The caller's descriptor stays open for the unlinkat calls below, and the caller
    // closes it.
    DIR* listing = ::fdopendir(::dup(directory));
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Without AT_REMOVEDIR this removes files and symbolic links but fails on a directory, so
        // only what is left is opened, emptied and then removed.
        if (::unlinkat(directory, name.c_str(), 0) == 0) continue;
        int inner = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (inner >= 0) {
            emptyDirectory(inner);
            ::close(inner);
        }
        ::unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(listing);
}

class LongDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        deep_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < kDepth; ++level) {
            ASSERT_EQ(::mkdirat(deep_, kPart.c_str(), 0755), 0);
            int inner = ::openat(deep_, kPart.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(inner, 0);
            ::close(deep_);
            // Only the innermost directory stays open. Each level is made relative to the one
            // before, so no call is given more than one 200-character name.
            deep_ = inner;
        }
        ASSERT_GT(root_.size() + kDepth * (kPart.size() + 1), std::size_t{PATH_MAX});
    }
    void TearDown() override {
        ::close(deep_);
        // deep_ refers to the bottom of the chain, so the removal starts again from the root,
        // whose own path is short.
        int root = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        emptyDirectory(root);
        ::close(root);
        ::rmdir(root_.c_str());
    }

    // Runs in the deep directory, which no path can name: the test enters it and the run
    // inherits it.
    testing::PipedRun runInTheDeepDirectory(const testing::RunOptions& options) {
        // The working directory belongs to the whole test process. It is kept as a descriptor and
        // restored before returning, so later tests don't start in a directory that has been
        // removed.
        int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(::fchdir(deep_), 0);
        testing::PipedRun run = testing::runPiped(options);
        EXPECT_EQ(::fchdir(previous), 0);
        ::close(previous);
        return run;
    }

    std::string root_;
    int deep_ = -1;
};

TEST_F(LongDirectoryTest, APipedRunFindsItsDataFilesAndAppendsToTheMessageThere) {
    // The message's name follows this command, so the shell appends the line to msg.txt through
    // the redirection.
    writeAt(deep_, "EDITOR.ZL", "printf 'Edited\\r\\n' >>\r\n");
    // The lower-case name has to be found too: its "Sig" is part of the expected message.
    writeAt(deep_, "signture.zl", "Sig\r\n");
    writeAt(deep_, "TAGLINES.ZL", "Tag\r\n");
    writeAt(deep_, "msg.txt", "Hello\r\n");
    testing::RunOptions options;
    options.arguments = {"msg.txt"};
    options.input = "\r";
    options.environment = {"ZELTO_TEXT=dos"};
    const testing::PipedRun run = runInTheDeepDirectory(options);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.exitStatus, 0);
    // The editor's line comes first, then a blank line, the signature and the tagline. With
    // ZELTO_TEXT=dos the square is the single byte FE.
    EXPECT_EQ(readAt(deep_, "msg.txt"),
              "Hello\r\nEdited\r\n\r\nSig\r\n---\r\n \xFE ZELTO 2.0 \xFE Tag\r\n");
}

}  // namespace
}  // namespace zelto
