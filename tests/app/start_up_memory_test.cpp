// Memory that runs out anywhere from the entry on: under address-space limits scanned across the
// start of a run (from the least one under which the program gets to main at all, 8 MB or less,
// through the data files, on to limits under which a whole run goes through), every run ends
// with the "Out of memory" report at the step where it ran out, or goes through; never with a
// crash, and always with exit status 0 and the text of the message kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/menu_run.h"

namespace zelto::testing {
namespace {

namespace fs = std::filesystem;

constexpr long long kKilobyte = 1024;
constexpr long long kLeastLimit = 1024 * kKilobyte;
constexpr long long kAmpleLimit = 1024 * 1024 * kKilobyte;
// Past the start-up window: whole runs under every limit of this span, one after the other.
constexpr long long kWholeRunsSpan = 512 * kKilobyte;
constexpr long long kLongestScan = 8 * 1024 * kKilobyte;
// The program gets to main under this limit at the latest: it loads nothing but the C and C++
// runtime.
constexpr long long kMostStartingLimit = 8 * 1024 * kKilobyte;

const std::regex kOutOfMemoryReport(
    "\r\nOut of memory in module ZELTO    at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");

enum class Where { Piped, AtTerminal };

struct ScanCase {
    std::string name;
    Where where;
    long long step;  // between two limits; a run at the terminal takes longer
};

void PrintTo(const ScanCase& scan, std::ostream* out) {
    *out << scan.name;
}

enum class Outcome { NotStarted, OutOfMemory, Whole };

class StartUpMemoryTest : public ::testing::TestWithParam<ScanCase> {
  protected:
    void SetUp() override {
        if (testing::kAddressSanitizer) GTEST_SKIP() << testing::kNoAddressLimitUnderSanitizer;
    }

    RunOptions optionsUnder(long long limit) const {
        RunOptions options;
        options.arguments = {"msg.txt"};
        options.directory = files_.path("");
        options.environment = {"ZELTO_TEXT=dos", "ZELTO_HOME=.",
                               std::string("LD_PRELOAD=") + ZELTO_MARK_MAIN_LIBRARY,
                               "ZELTO_TEST_MARK_DIRECTORY=" + files_.path("")};
        options.unset = {"COMSPEC", "ZELTO_LEVEL", "ESCDELAY"};
        options.prefix = {"prlimit", "--as=" + std::to_string(limit)};
        return options;
    }

    void prepare() const {
        writeFile(files_.path("msg.txt"), "Hello\r\n");
        fs::remove(files_.path("main"));
    }
    bool gotToMain() const { return fs::exists(files_.path("main")); }

    // A whole run without a terminal, Enter accepting the tagline.
    Outcome runPipedUnder(long long limit) const {
        prepare();
        RunOptions options = optionsUnder(limit);
        options.input = "\r";
        PipedRun result = runPiped(options);
        if (!gotToMain()) return Outcome::NotStarted;
        const std::string limitText = "under " + std::to_string(limit) + " bytes";
        EXPECT_EQ(result.exitStatus, 0) << limitText;
        return judge(result.output, limitText);
    }

    // The same at the terminal: Enter in the menu, a key for the prompt after the report, and the
    // terminal as found.
    Outcome runAtTerminalUnder(long long limit) const {
        prepare();
        PtyTerminal terminal;
        terminal.start(optionsUnder(limit));
        const std::string prompt = "Hit any key to return to system";
        bool menuAnswered = false;
        bool promptAnswered = false;
        auto menuShown = [&] {
            return !menuAnswered &&
                   terminal.rowText(14).find("<E> To Enter Your Own Tagline") != std::string::npos;
        };
        auto promptShown = [&] {
            return !promptAnswered && terminal.output().find(prompt) != std::string::npos;
        };
        while (!terminal.exited()) {
            if (!terminal.waitUntil(
                    [&] { return terminal.exited() || menuShown() || promptShown(); })) {
                ADD_FAILURE() << "under " << limit << " bytes";
                break;
            }
            if (terminal.exited()) break;
            (promptShown() ? promptAnswered : menuAnswered) = true;
            EXPECT_TRUE(terminal.waitForKeyWait());
            terminal.send("\r");
        }
        RunExit exit = terminal.waitForExit();
        if (!gotToMain()) return Outcome::NotStarted;
        const std::string limitText = "under " + std::to_string(limit) + " bytes";
        EXPECT_EQ(exit, 0) << limitText;
        EXPECT_TRUE(terminalGivenBack(terminal)) << limitText;
        std::string report;
        std::smatch found;
        if (std::regex_search(terminal.output(), found, kOutOfMemoryReport)) report = found.str();
        return judge(report, limitText);
    }

    // The report and the user's text kept, or no report and the whole run's additions.
    Outcome judge(const std::string& report, const std::string& limitText) const {
        const std::string message = readFile(files_.path("msg.txt"));
        if (report.empty()) {
            EXPECT_EQ(message, kMenuRunAccepted) << limitText;
            return Outcome::Whole;
        }
        EXPECT_TRUE(std::regex_match(report, kOutOfMemoryReport)) << limitText << ": " << report;
        EXPECT_EQ(message.rfind("Hello\r\n", 0), 0u) << limitText;
        return Outcome::OutOfMemory;
    }

    Outcome runUnder(long long limit) const {
        return GetParam().where == Where::Piped ? runPipedUnder(limit) : runAtTerminalUnder(limit);
    }

    // The least limit under which the program gets to main (to a step).
    long long leastStartingLimit() const {
        long long below = kLeastLimit;
        long long starts = kAmpleLimit;
        EXPECT_NE(runPipedUnder(starts), Outcome::NotStarted);
        while (starts - below > 4 * kKilobyte) {
            long long middle = below + (starts - below) / 2;
            (runPipedUnder(middle) == Outcome::NotStarted ? below : starts) = middle;
        }
        return starts;
    }

    MenuRun files_;
};

TEST_P(StartUpMemoryTest, EveryLimitGivesTheReportOrAWholeRun) {
    const long long first = leastStartingLimit();
    EXPECT_LE(first, kMostStartingLimit)
        << "the run gets to main only from " << first << " bytes on";
    int reports = 0;
    long long wholeSince = -1;
    long long limit = first;
    for (; limit < first + kLongestScan; limit += GetParam().step) {
        Outcome outcome = runUnder(limit);
        if (::testing::Test::HasFailure()) break;
        if (outcome == Outcome::OutOfMemory) ++reports;
        if (outcome != Outcome::Whole) {
            wholeSince = -1;
        } else if (wholeSince < 0) {
            wholeSince = limit;
        } else if (limit - wholeSince >= kWholeRunsSpan) {
            break;
        }
    }
    EXPECT_GT(reports, 0) << "no limit from " << first << " bytes on ran out of memory";
    EXPECT_LT(limit, first + kLongestScan) << "no whole runs from " << first << " bytes on";
}

INSTANTIATE_TEST_SUITE_P(Scans, StartUpMemoryTest,
                         ::testing::Values(ScanCase{"Piped", Where::Piped, 4 * kKilobyte},
                                           ScanCase{"AtTerminal", Where::AtTerminal,
                                                    16 * kKilobyte}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto::testing
