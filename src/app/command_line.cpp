#include "app/command_line.h"

#include <algorithm>

#include "app/help_text.h"
#include "app/init_command.h"
#include "app/run_check.h"
#include "app/shown_text.h"
#include "app/tagline_commands.h"
#include "platform/command_output.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace zelto {
namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr int kCommandLineMistake = 2;
constexpr int kNotDone = 1;

// Each option runs one function of its own; --collect in particular stays one call, so that
// where its work is done can change without touching this table.
constexpr Option kOptions[] = {
    {"--help", "-h", "", "print this help", [](const CommandLine&) { return helpCommand(); }},
    {"--version", "", "", "print the version and the licence",
     [](const CommandLine&) { return versionCommand(); }},
    {"--check", "", "", "tell what a run would use and what to fix",
     [](const CommandLine&) { return checkRun(); }},
    {"--init", "", "", "make the data folder and copy the example files in",
     [](const CommandLine&) { return initDataFolder(); }},
    {"--add", "", "TEXT...", "add a tagline to the tagline file",
     [](const CommandLine& line) { return addTaglineCommand(line.operands); }},
    {"--collect", "", "[FILE...]", "add the taglines of the stamps in mail and news",
     [](const CommandLine& line) {
         return collectTaglinesCommand(line.operands, line.collectBody);
     }},
    {"--pick", "", "", "print the tagline a run started now would offer first",
     [](const CommandLine&) { return pickTaglineCommand(); }},
};

bool isOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

const Option* findOption(std::string_view name) {
    const auto found =
        std::find_if(std::begin(kOptions), std::end(kOptions), [&](const Option& option) {
            return name == option.name || (!option.alias.empty() && name == option.alias);
        });
    return found == std::end(kOptions) ? nullptr : found;
}

// As standard error shows it: a control byte of the argument never reaches the terminal.
std::string quoted(std::string_view argument) {
    return "'" + shown(argument) + "'";
}

// An option anywhere but first, or one that does not exist.
std::string optionOutOfPlace(std::string_view argument) {
    if (findOption(argument) != nullptr) {
        return "option " + quoted(argument) + " is taken only as the first argument";
    }
    return "unknown option " + quoted(argument);
}

struct Words {
    Operands words;
    std::string mistake;
};

// The words of the line: up to a "--" an option is a mistake; the "--" itself is dropped and
// every word after it is a word, whatever it begins with.
Words wordsOf(std::span<const char* const> arguments) {
    Words result;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == kEndOfOptions) {
            result.words.insert(result.words.end(), arguments.begin() + index + 1, arguments.end());
            break;
        }
        if (isOption(argument)) {
            result.mistake = optionOutOfPlace(argument);
            break;
        }
        result.words.push_back(argument);
    }
    return result;
}

CommandLine mistaken(std::string text) {
    CommandLine line;
    line.kind = CommandKind::Mistake;
    line.mistake = std::move(text);
    return line;
}

CommandLine optionLine(const Option& option, std::span<const char* const> rest) {
    Words words = wordsOf(rest);
    if (option.operands.empty() && (!words.mistake.empty() || !words.words.empty())) {
        return mistaken(std::string(option.name) + " takes no arguments");
    }
    if (!words.mistake.empty()) return mistaken(std::move(words.mistake));
    CommandLine line;
    line.kind = CommandKind::Option;
    line.option = &option;
    line.operands = std::move(words.words);
    return line;
}

CommandLine runLine(const char* programName, std::span<const char* const> arguments) {
    Words words = wordsOf(arguments);
    if (!words.mistake.empty()) return mistaken(std::move(words.mistake));
    CommandLine line;
    line.runArguments.push_back(programName);
    // Each word is a whole argument of the program, so its data ends where the argument does.
    for (std::string_view word : words.words) line.runArguments.push_back(word.data());
    return line;
}

int tellMistake(const std::string& mistake) {
    platform::writeStandardError("zelto: " + mistake + "\nTry 'zelto --help'.\n");
    return kCommandLineMistake;
}

int withOutputChecked(int status) {
    if (const auto reason = platform::closeCommandOutput()) {
        platform::writeStandardError("zelto: standard output: " + *reason + "\n");
        return status == 0 ? kNotDone : status;
    }
    return status;
}

}  // namespace

std::span<const Option> commandOptions() {
    return kOptions;
}

CommandLine readCommandLine(int argumentCount, const char* const* arguments) {
    const char* programName = argumentCount > 0 ? arguments[0] : "zelto";
    const std::span<const char* const> given =
        argumentCount > 1 ? std::span<const char* const>(
                                arguments + 1, static_cast<std::size_t>(argumentCount - 1))
                          : std::span<const char* const>();
    if (given.empty() || !isOption(given.front()) || given.front() == kEndOfOptions) {
        return runLine(programName, given);
    }
    const Option* option = findOption(given.front());
    if (option == nullptr) return mistaken("unknown option " + quoted(given.front()));
    return optionLine(*option, given.subspan(1));
}

int runCommand(const CommandLine& line) {
    // Not a run: a signal takes its default course, as in any command.
    platform::leaveSignalsToTheirDefaults();
    if (line.kind == CommandKind::Mistake) return tellMistake(line.mistake);
    return withOutputChecked(line.option->run(line));
}

}  // namespace zelto
