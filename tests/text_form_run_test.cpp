// Whole runs and the text form: how it is chosen, and what each form reads, writes and shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/zelto_process.h"

namespace zelto {
namespace {

using testing::RunOptions;

RunOptions optionsIn(const std::string& directory, std::vector<std::string> arguments,
                     std::vector<std::string> environment) {
    RunOptions options;
    options.directory = directory;
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    return options;
}

// An unknown ZELTO_TEXT ends the run before anything: no bell, no loading line, nothing made.
TEST(TextFormRunTest, AnUnknownSettingIsAStartUpFailureNamingBothValues) {
    std::string directory = testing::makeTemporaryDirectory();
    for (const char* setting : {"ZELTO_TEXT=utf-8", "ZELTO_TEXT=latin1", "ZELTO_TEXT= dos"}) {
        testing::PipedRun run = testing::runPiped(optionsIn(directory, {"msg.txt"}, {setting}));
        EXPECT_EQ(run.exitStatus, 0) << setting;
        EXPECT_EQ(run.output, "\r\nZELTO_TEXT must be dos or unix\r\n") << setting;
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    std::filesystem::remove_all(directory);
}

struct HelpCase {
    std::string name;
    std::vector<std::string> environment;
    std::string formLine;
};

class TextFormHelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(TextFormHelpTest, HelpSaysWhichFormIsInUseAndWhy) {
    RunOptions options = optionsIn("", {"--help"}, GetParam().environment);
    options.unset = {"ZELTO_TEXT", "LC_ALL", "LC_CTYPE", "LANG"};
    testing::PipedRun run = testing::runPiped(options);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("\nText form: " + GetParam().formLine + "\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Set ZELTO_TEXT=unix or ZELTO_TEXT=dos to choose"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TextFormHelpTest,
    ::testing::Values(
        HelpCase{"Utf8Locale", {"LANG=C.UTF-8"}, "unix (the locale's character set is UTF-8)"},
        HelpCase{"CLocale",
                 {"LC_ALL=C"},
                 "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        HelpCase{"NoLocale", {}, "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        HelpCase{"LcAllOverLang",
                 {"LANG=C.UTF-8", "LC_ALL=C"},
                 "dos (the locale's character set is ANSI_X3.4-1968, not UTF-8)"},
        HelpCase{"DosChosen", {"LANG=C.UTF-8", "ZELTO_TEXT=dos"}, "dos (ZELTO_TEXT=dos)"},
        HelpCase{"UnixChosenInCapitals", {"LC_ALL=C", "ZELTO_TEXT=UNIX"}, "unix (ZELTO_TEXT=unix)"},
        HelpCase{"EmptySettingLeavesItToTheLocale",
                 {"LANG=C.UTF-8", "ZELTO_TEXT="},
                 "unix (the locale's character set is UTF-8)"},
        HelpCase{"UnknownSetting", {"ZELTO_TEXT=cp437"}, "ZELTO_TEXT must be dos or unix"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zelto
