// The commands that grow the tagline file, under what other programs do meanwhile: signals at
// any moment of a large write, a writer that appends without the lock, a lock held for long.
// Whatever happens, every line of the file is a whole line that some writer wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/command_output.h"
#include "support/zelto_process.h"

extern char** environ;

namespace zelto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSquare = "\xE2\x96\xA0";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A zelto command started without waiting for it, its output thrown away.
class StartedCommand {
  public:
    explicit StartedCommand(const testing::RunOptions& options) {
        const std::vector<std::string> command = testing::commandOf(options);
        const std::vector<std::string> environment = testing::environmentOf(options);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errorsPath(options).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
        // Signals at their defaults and none blocked, as a shell starts a command.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const int error =
            posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) pid_ = -1;
        errors_ = errorsPath(options);
    }
    ~StartedCommand() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    pid_t pid() const { return pid_; }
    // The raw wait status.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }
    std::string errors() const { return testing::readFile(errors_); }

  private:
    static std::string errorsPath(const testing::RunOptions& options) {
        return options.directory + "/errors.txt";
    }
    pid_t pid_ = -1;
    std::string errors_;
};

class TaglineWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testing::makeTemporaryDirectory();
        fs::create_directory(root_ + "/data");
    }
    void TearDown() override { fs::remove_all(root_); }

    testing::RunOptions optionsFor(std::vector<std::string> arguments) const {
        testing::RunOptions options;
        options.arguments = std::move(arguments);
        options.directory = root_;
        options.environment = {"ZELTO_HOME=" + root_ + "/data", "ZELTO_TEXT=unix"};
        return options;
    }
    std::string taglineFile() const { return root_ + "/data/TAGLINES.ZL"; }

    // A text of stamps of many taglines, each of them once; they are the lines a collect of it
    // adds.
    std::set<std::string> writeStamps(const std::string& name, int count) const {
        std::set<std::string> taglines;
        std::string text;
        for (int number = 0; number < count; ++number) {
            const std::string tagline = "Collected tagline number " + std::to_string(number);
            taglines.insert(tagline);
            text += " " + kSquare + " ZELTO 2.0 " + kSquare + " " + tagline + "\n";
        }
        testing::writeFile(root_ + "/" + name, text);
        return taglines;
    }

    std::string root_;
};

// Every line of the tagline file is one of the lines expected, whole; only where nothing can
// stop a kill, the very last may be the start of one, cut where the kernel stopped the write.
void expectWholeLines(const std::string& file, const std::set<std::string>& allowed,
                      const std::string& context, bool lastMayBeCut = false) {
    std::vector<std::string> lines = linesOf(file);
    if (!file.empty() && file.back() != '\n') {
        ASSERT_TRUE(lastMayBeCut) << context << ": the last line is cut";
        const std::string cut = lines.back();
        lines.pop_back();
        const auto after = allowed.lower_bound(cut);
        ASSERT_TRUE(after != allowed.end() && after->starts_with(cut))
            << context << ": the last line is no start of a line: " << cut;
    }
    for (const std::string& line : lines) {
        ASSERT_TRUE(allowed.count(line) == 1) << context << ": a cut line: " << line;
    }
}

struct SignalCase {
    const char* name;
    int number;
    // A kill, which nothing catches, may stop the kernel's copy between two pages of the file:
    // the line that crosses them is then cut, and it is the last.
    bool lastMayBeCut = false;
};

void PrintTo(const SignalCase& test, std::ostream* out) {
    *out << test.name;
}

class SignalDuringWriteTest : public TaglineWriteTest,
                              public ::testing::WithParamInterface<SignalCase> {};

// The signal is sent once the file has begun to grow, a random few microseconds into the write.
TEST_P(SignalDuringWriteTest, LeavesOnlyWholeLines) {
    constexpr int kStamps = 20'000;
    std::set<std::string> allowed = writeStamps("stamps.txt", kStamps);
    allowed.insert("Old");
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> momentUs(0, 400);
    int caughtWriting = 0;
    for (int round = 0; round < 20; ++round) {
        testing::writeFile(taglineFile(), "Old\n");
        StartedCommand collect(optionsFor({"--collect", "stamps.txt"}));
        ASSERT_GT(collect.pid(), 0);
        bool growing = false;
        for (auto until = std::chrono::steady_clock::now() + 60s;
             !growing && std::chrono::steady_clock::now() < until;) {
            std::error_code error;
            growing = fs::file_size(taglineFile(), error) > 4;
            siginfo_t ended{};
            if (::waitid(P_PID, static_cast<id_t>(collect.pid()), &ended,
                         WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid != 0) {
                break;
            }
        }
        const auto moment =
            std::chrono::steady_clock::now() + std::chrono::microseconds(momentUs(random));
        while (std::chrono::steady_clock::now() < moment) {
        }
        ::kill(collect.pid(), GetParam().number);
        const int status = collect.wait();
        if (growing && WIFSIGNALED(status)) ++caughtWriting;
        expectWholeLines(testing::readFile(taglineFile()), allowed,
                         "round " + std::to_string(round), GetParam().lastMayBeCut);
    }
    // Most rounds must have met the write, or the test tells nothing.
    EXPECT_GE(caughtWriting, 10);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringWriteTest,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"Hangup", SIGHUP},
                                           SignalCase{"Quit", SIGQUIT},
                                           SignalCase{"Kill", SIGKILL, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A program that appends without the lock, as `echo x >> TAGLINES.ZL` does, while the
// commands append under it: nothing of either is written over.
TEST_F(TaglineWriteTest, UnlockedAppenderLosesNothing) {
    // Large enough that the commands take a while between the lock and the write.
    std::string before;
    for (int line = 0; line < 50'000; ++line)
        before += "Existing line " + std::to_string(line) + "\n";
    std::set<std::string> expected = writeStamps("stamps.txt", 200);
    for (const std::string& line : linesOf(before)) expected.insert(line);
    testing::writeFile(taglineFile(), before);
    for (int round = 0; round < 50; ++round) {
        // Even rounds add a tagline of their own; odd ones collect the stamps (the first adds
        // them all, the others find them there).
        const bool adds = round % 2 == 0;
        const std::string own = "Added in round " + std::to_string(round);
        if (adds) expected.insert(own);
        std::thread appender([&] {
            for (int line = 0; line < 20; ++line) {
                const std::string text =
                    "Appended " + std::to_string(round) + "." + std::to_string(line) + "\n";
                const int descriptor =
                    ::open(taglineFile().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                ASSERT_GE(descriptor, 0);
                ASSERT_EQ(::write(descriptor, text.data(), text.size()),
                          static_cast<ssize_t>(text.size()));
                ::close(descriptor);
                std::this_thread::sleep_for(1ms);
            }
        });
        testing::runCommand(optionsFor(adds ? std::vector<std::string>{"--add", own}
                                            : std::vector<std::string>{"--collect", "stamps.txt"}));
        appender.join();
        for (int line = 0; line < 20; ++line) {
            expected.insert("Appended " + std::to_string(round) + "." + std::to_string(line));
        }
    }
    const std::vector<std::string> lines = linesOf(testing::readFile(taglineFile()));
    for (const std::string& line : lines) {
        ASSERT_TRUE(expected.count(line) == 1) << "a line written over: " << line;
    }
    const std::set<std::string> present(lines.begin(), lines.end());
    for (const std::string& line : expected)
        EXPECT_TRUE(present.count(line) == 1) << "lost: " << line;
}

// Holds the tagline file's lock, as another program would, until released.
class HeldLock {
  public:
    explicit HeldLock(const std::string& path)
        : descriptor_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        ::flock(descriptor_, LOCK_EX);
    }
    ~HeldLock() { release(); }
    void release() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }

  private:
    int descriptor_;
};

TEST_F(TaglineWriteTest, LockHeldLongIsSaidThenWaitedFor) {
    testing::writeFile(taglineFile(), "One\n");
    HeldLock lock(taglineFile());
    StartedCommand add(optionsFor({"--add", "Two"}));
    const std::string note =
        "zelto: waiting for " + taglineFile() + ": another program holds its lock\n";
    for (int look = 0; look < 500 && add.errors() != note; ++look) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(add.errors(), note);
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(testing::readFile(taglineFile()), "One\n");
    lock.release();
    const int status = add.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testing::readFile(taglineFile()), "One\nTwo\n");
}

TEST_F(TaglineWriteTest, CtrlCWhileWaitingForTheLockEndsTheCommand) {
    testing::writeFile(taglineFile(), "One\n");
    HeldLock lock(taglineFile());
    StartedCommand add(optionsFor({"--add", "Two"}));
    for (int look = 0; look < 500 && add.errors().empty(); ++look) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_NE(add.errors(), "");
    ::kill(add.pid(), SIGINT);
    const int status = add.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(testing::readFile(taglineFile()), "One\n");
}

}  // namespace
}  // namespace zelto
