/*
 * Builds the help and version texts and hands them to the command output. The option lines come
 * from the table that also parses the command line, so a new row there shows up in the help
 * without a change here.
 */
#include "app/help_text.h"

#include <string_view>

#include "app/command_line.h"
#include "base/version.h"
#include "platform/command_output.h"

namespace zelto {
namespace {

constexpr std::string_view kUsage =
    "Usage: zelto [EDITOR-ARGUMENT...] MESSAGE-FILE\n"
    "       zelto OPTION [OPERAND...]\n"
    "Runs your editor on the message file, then appends your signature and a tagline\n"
    "that you choose from a menu. A mail or news client runs it as its editor.\n"
    "\n"
    "Options, each taken only as the first argument (-- ends the options):\n";

// Where an option's summary begins, so that the summaries stand in one column.
constexpr std::size_t kSummaryColumn = 23;

constexpr std::string_view kDataFolderAndMore =
    "\n"
    "Data files EDITOR.ZL, SIGNTURE.ZL, TAGLINES.ZL: in the folder ZELTO_HOME names\n"
    "(. for the current one), else in $XDG_CONFIG_HOME/zelto or ~/.config/zelto.\n"
    "\n"
    "Keys, text forms, client set-up, failures and exit status: man zelto\n";

constexpr std::string_view kProgramName = "zelto";
constexpr std::string_view kLicence =
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

std::string optionLine(const Option& option) {
    std::string line = "  ";
    if (!option.alias.empty()) line += std::string(option.alias) + ", ";
    line += option.name;
    if (!option.operands.empty()) line += " " + std::string(option.operands);
    // Pads with spaces up to the column: "  --check" is 9 characters and gets 14. The sizes are
    // unsigned, so a line of 23 or more must not reach the subtraction, which would wrap; it gets
    // one space instead.
    line += std::string(kSummaryColumn > line.size() ? kSummaryColumn - line.size() : 1, ' ');
    return line + std::string(option.summary) + "\n";
}

}  // namespace

std::string helpText() {
    std::string text(kUsage);
    // The fixed parts take 6 and 5 lines and the seven options one each, 18 of the 24 allowed.
    for (const Option& option : commandOptions()) text += optionLine(option);
    return text + std::string(kDataFolderAndMore);
}

std::string versionText() {
    return std::string(kProgramName) + " " + std::string(kProgramVersion) + "\nCopyright (C) " +
           std::string(kCopyrightHolders) + "\n" + std::string(kLicence);
}

int helpCommand() {
    // The 0 is not final: runCommand closes the output afterwards and turns it into 1 when a write
    // failed.
    platform::writeCommandOutput(helpText());
    return 0;
}

int versionCommand() {
    platform::writeCommandOutput(versionText());
    return 0;
}

}  // namespace zelto
