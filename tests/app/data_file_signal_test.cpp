// A tagline file that never opens (a FIFO without a writer) or never ends (a link to /dev/zero):
// SIGTERM, SIGHUP and SIGQUIT still end the run, with the terminal as it was found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <filesystem>
#include <string>

#include "support/process_watch.h"
#include "support/pty_terminal.h"
#include "support/terminal_given_back.h"
#include "support/zelto_process.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Each case builds a run directory whose tagline file can't be read to an end, starts the program
// at a pseudo-terminal and sends one signal once the run is stuck on that file. The fixture
// prepares the directory before the body runs and removes it afterwards. The case's file kind
// picks both what is created and which sign of being stuck the test waits for.
enum class Endless { FifoWithoutWriter, LinkToDevZero };

struct EndlessCase {
    Endless file;
    int signal;
};

// SIGQUIT falls to the default, so a further signal needs its own case, or its name would repeat
// an existing one and googletest rejects duplicates. FifoWithoutWriter with SIGHUP gives
// "FifoSighup".
std::string caseName(const EndlessCase& test) {
    std::string name = test.file == Endless::FifoWithoutWriter ? "Fifo" : "DevZero";
    switch (test.signal) {
        case SIGTERM:
            return name + "Sigterm";
        case SIGHUP:
            return name + "Sighup";
        default:
            return name + "Sigquit";
    }
}

void PrintTo(const EndlessCase& test, std::ostream* out) {
    *out << caseName(test);
}

class EndlessTaglineFileTest : public ::testing::TestWithParam<EndlessCase> {
  protected:
    void SetUp() override {
        directory_ = testing::makeTemporaryDirectory();
        testing::writeFile(directory_ + "/EDITOR.ZL", "true\r\n");
        testing::writeFile(directory_ + "/SIGNTURE.ZL", "A. User\r\n");
        testing::writeFile(directory_ + "/msg.txt", "Hello\r\n");
        const std::string taglines = directory_ + "/TAGLINES.ZL";
        if (GetParam().file == Endless::FifoWithoutWriter) {
            // A blocking open for reading waits until some process opens the FIFO for writing,
            // which nothing here does.
            ASSERT_EQ(::mkfifo(taglines.c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", taglines);
        }
    }
    // Removes the link itself and leaves /dev/zero alone, since remove_all doesn't follow
    // symlinks.
    void TearDown() override { fs::remove_all(directory_); }

    std::string directory_;
};

TEST_P(EndlessTaglineFileTest, AnEndingSignalEndsTheRunWithTheTerminalRestored) {
    testing::PtyTerminal terminal;
    testing::RunOptions options;
    options.arguments = {"msg.txt"};
    options.directory = directory_;
    terminal.start(options);
    ASSERT_TRUE(terminal.waitUntil(
        [&] { return terminal.output().find("Loading, Please Wait") != std::string::npos; }));
    // The pick now waits in the open, or reads on and on.
    ASSERT_TRUE(terminal.waitUntil([&] {
        // The loading text alone doesn't prove that the tagline file was reached; a signal sent
        // too early would test an ordinary wait instead.
        return GetParam().file == Endless::FifoWithoutWriter
                   ? testing::blockedCall(terminal.pid()) == SYS_openat
                   : testing::hasOpen(terminal.pid(), "/dev/zero");
    }));
    terminal.signal(GetParam().signal);
    EXPECT_EQ(terminal.waitForExit(5000), 0);
    EXPECT_TRUE(testing::terminalGivenBack(terminal));
    // The same bytes that SetUp wrote: an interrupted run adds neither signature nor tagline.
    EXPECT_EQ(testing::readFile(directory_ + "/msg.txt"), "Hello\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndlessTaglineFileTest,
                         ::testing::Values(EndlessCase{Endless::FifoWithoutWriter, SIGTERM},
                                           EndlessCase{Endless::FifoWithoutWriter, SIGHUP},
                                           EndlessCase{Endless::FifoWithoutWriter, SIGQUIT},
                                           EndlessCase{Endless::LinkToDevZero, SIGTERM},
                                           EndlessCase{Endless::LinkToDevZero, SIGHUP},
                                           EndlessCase{Endless::LinkToDevZero, SIGQUIT}),
                         [](const auto& test) { return caseName(test.param); });

}  // namespace
}  // namespace zelto
