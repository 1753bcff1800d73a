// The generator seeded from the host clock, checked in a copy of this test program that runs
// under libfaketime with the clock frozen at 12:00:00.00 UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/data_folder.h"
#include "support/zelto_process.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"

namespace zelto {
namespace {

namespace fs = std::filesystem;

// Its presence alone marks the child run; the value is not looked at.
constexpr const char* kChildVariable = "ZELTO_FROZEN_CLOCK_CHILD";

void checkNoonSeedAndPicks() {
    ASSERT_EQ(timeOfDaySeconds(), 43200.0f);
    const std::string directory = testing::makeTemporaryDirectory();
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    std::string lines;
    for (int line = 1; line <= 10; ++line) lines += "line " + std::to_string(line) + "\r\n";
    testing::writeFile(std::string(kTaglineFileName), lines);
    std::string picks;
    TaglinePicker picker;
    picker.random.seed(timeOfDaySeconds());
    ChannelTable channels(TextForm::Dos);
    const DataFolder inTestDirectory = dataFolderAt(directory);
    for (int pick = 0; pick < 3; ++pick) {
        picks += pickTagline(picker, channels, inTestDirectory).bytes(TextForm::Dos) + ";";
    }
    // Leave the directory before deleting it, or the process would be left with a working
    // directory that is gone.
    fs::current_path(previous);
    fs::remove_all(directory);
    EXPECT_EQ(picks, "line 6;line 6;line 1;");
}

// Runs twice: the outer run starts this same program under faketime, and the child finds the
// variable set and does the checks. Without that early return each child would start another.
TEST(FrozenClockTest, SeedsAtNoonAndPicksLinesSixSixAndOne) {
    if (std::getenv(kChildVariable) != nullptr) {
        checkNoonSeedAndPicks();
        return;
    }
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string logDirectory = testing::makeTemporaryDirectory();
    const std::string log = logDirectory + "/child.log";
    // The faketime library is preloaded ahead of the ASan runtime, which would otherwise stop the
    // child over the link order. The shell appends the caller's own ASAN_OPTIONS.
    const std::string command =
        std::string("TZ=UTC ") + kChildVariable +
        "=1 ASAN_OPTIONS=verify_asan_link_order=0:$ASAN_OPTIONS faketime -f '2026-12-22 "
        "12:00:00' '" +
        self.string() + "' --gtest_filter=FrozenClockTest.* >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = testing::readFile(log);
    fs::remove_all(logDirectory);
    EXPECT_EQ(status, 0) << output;
    // A filter that matches no test also exits with 0, so the log must show that one test ran.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

}  // namespace
}  // namespace zelto
