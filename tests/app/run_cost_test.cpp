// What a whole run asks of the host, counted in the built program by a preloaded library (see
// tests/preload/count_calls.cpp) and held to fixed targets: the write calls that reach the
// terminal, and the directory listings its name lookups cost.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "support/pty_terminal.h"
#include "support/zelto_process.h"

namespace zelto::testing {
namespace {

// The writes of a run that accepts the first tagline, one each: the cursor query at the start,
// the loading line, the hand-over to the editor, what a full-screen editor may have left on
// switched off, the cursor query after the editor, the frame before the main screen, the main
// screen, the menu, the last clear and the give-back at the end.
constexpr unsigned long kTerminalWritesOfARun = 10;
// A frame goes out in one write, however many cells it paints: another tagline on offer (Esc)
// is one frame.
constexpr unsigned long kTerminalWritesPerFrame = 1;
// A name spelled as the host holds it is looked up whole, so a data folder or working directory
// of any size costs no listing.
constexpr unsigned long kListingsForNamesSpelledAsHeld = 0;
// Another spelling costs one listing of the folder for each open of the name, never more.
constexpr unsigned long kMostListingsPerOpen = 1;

class RunCostTest : public ::testing::Test {
  protected:
    void SetUp() override { directory_ = makeTemporaryDirectory(); }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // The three data files under the names given, ten taglines and a message.
    RunOptions runWith(const std::string& editor, const std::string& signature,
                       const std::string& taglines) {
        writeFile(directory_ + "/" + editor, "true\r\n");
        writeFile(directory_ + "/" + signature, "A. User\r\n");
        std::string lines;
        for (int line = 1; line <= 10; ++line) lines += "Tagline " + std::to_string(line) + "\r\n";
        writeFile(directory_ + "/" + taglines, lines);
        writeFile(directory_ + "/msg.txt", "Hello\r\n");
        const char* asan = std::getenv("ASAN_OPTIONS");
        RunOptions options;
        options.arguments = {"msg.txt"};
        options.directory = directory_;
        // A sanitized zelto would refuse a preload ahead of its runtime.
        options.environment = {std::string("LD_PRELOAD=") + ZELTO_COUNT_CALLS_LIBRARY,
                               "ZELTO_TEST_COUNT_FILE=" + countFile(),
                               std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                                   (asan != nullptr ? std::string(":") + asan : "")};
        return options;
    }

    // The counts the run left, by name; none when it left none.
    std::map<std::string, unsigned long> counts() const {
        std::map<std::string, unsigned long> counted;
        if (!std::filesystem::exists(countFile())) return counted;
        std::istringstream in(readFile(countFile()));
        std::string name;
        unsigned long value = 0;
        while (in >> name >> value) counted[name] = value;
        return counted;
    }

  private:
    std::string countFile() const { return directory_ + "/counts"; }

    std::string directory_;
};

struct FrameCase {
    std::string name;
    int otherTaglines;  // Esc pressed before Enter
};

void PrintTo(const FrameCase& test, std::ostream* out) {
    *out << test.name;
}

class TerminalWritesTest : public RunCostTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TerminalWritesTest, EachFrameGoesOutInOneWrite) {
    PtyTerminal terminal;
    terminal.start(runWith("EDITOR.ZL", "SIGNTURE.ZL", "TAGLINES.ZL"));
    ASSERT_TRUE(terminal.waitForKeyWait());
    for (int press = 0; press < GetParam().otherTaglines; ++press) {
        terminal.send("\x1b");
        ASSERT_TRUE(terminal.waitForKeyWait());
    }
    terminal.send("\r");
    ASSERT_EQ(terminal.waitForExit(), 0);
    const auto counted = counts();
    ASSERT_TRUE(counted.contains("terminal_writes")) << "the run left no counts";
    const unsigned long most =
        kTerminalWritesOfARun +
        kTerminalWritesPerFrame * static_cast<unsigned long>(GetParam().otherTaglines);
    EXPECT_LE(counted.at("terminal_writes"), most)
        << counted.at("terminal_bytes") << " bytes in " << counted.at("terminal_writes")
        << " writes, the largest " << counted.at("largest_terminal_write");
}

INSTANTIATE_TEST_SUITE_P(Runs, TerminalWritesTest,
                         ::testing::Values(FrameCase{"FirstTaglineAccepted", 0},
                                           FrameCase{"ThreeOtherTaglinesOffered", 3}),
                         [](const auto& test) { return test.param.name; });

std::string lowerCase(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

struct ListingCase {
    std::string name;
    bool spelledAsHeld;  // the data files named EDITOR.ZL and so on, else editor.zl and so on
};

void PrintTo(const ListingCase& test, std::ostream* out) {
    *out << test.name;
}

class DirectoryListingsTest : public RunCostTest,
                              public ::testing::WithParamInterface<ListingCase> {};

// Esc twice, then Enter: three picks. The editor file and the signature file are opened once,
// the tagline file twice a pick (for its count and for the drawn line).
TEST_P(DirectoryListingsTest, CostNothingForNamesSpelledAsHeldAndOneAnOpenElse) {
    constexpr unsigned long kPicks = 3;
    constexpr unsigned long kDataFileOpens = 2 + 2 * kPicks;
    auto spelled = [&](const std::string& name) {
        return GetParam().spelledAsHeld ? name : lowerCase(name);
    };
    RunOptions options =
        runWith(spelled("EDITOR.ZL"), spelled("SIGNTURE.ZL"), spelled("TAGLINES.ZL"));
    options.input = "\x1b\x1b\r";
    ASSERT_EQ(runPiped(options).exitStatus, 0);
    const auto counted = counts();
    ASSERT_TRUE(counted.contains("directory_listings")) << "the run left no counts";
    const unsigned long most = GetParam().spelledAsHeld ? kListingsForNamesSpelledAsHeld
                                                        : kMostListingsPerOpen * kDataFileOpens;
    EXPECT_LE(counted.at("directory_listings"), most);
}

INSTANTIATE_TEST_SUITE_P(Names, DirectoryListingsTest,
                         ::testing::Values(ListingCase{"SpelledAsHeld", true},
                                           ListingCase{"InOtherLetterCase", false}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto::testing
