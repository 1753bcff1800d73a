#include "editor/editor_launch.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/run_end.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "screen/terminal_console.h"

namespace zelto {
namespace {

// The editor command, one blank and the message argument.
constexpr std::size_t kLongestCommandLine = 124;
constexpr std::string_view kInterpreterEntry = "COMSPEC=";
constexpr std::string_view kDefaultInterpreter = "/bin/sh";
// The editor command is the user's own interpreter line; the message words follow it as the
// interpreter's positional arguments, which it passes on without expanding them.
constexpr std::string_view kPassWordsOn = " \"$@\"";
constexpr std::string_view kWordSeparators = " \t";

// The first entry that begins exactly with the name, letter case included, names it.
std::string interpreterPath() {
    for (const std::string& entry : platform::environmentEntries()) {
        if (entry.starts_with(kInterpreterEntry)) return entry.substr(kInterpreterEntry.size());
    }
    return std::string(kDefaultInterpreter);
}

// The words of the message argument as the user typed them.
std::vector<std::string> messageWords(std::string_view typedArgument) {
    std::vector<std::string> words;
    std::string_view rest = typedArgument;
    for (;;) {
        std::size_t start = rest.find_first_not_of(kWordSeparators);
        if (start == std::string_view::npos) return words;
        rest.remove_prefix(start);
        std::size_t end = rest.find_first_of(kWordSeparators);
        words.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) return words;
        rest.remove_prefix(end);
    }
}

std::vector<std::string> interpreterArguments(const std::string& interpreter,
                                              std::string_view command,
                                              std::string_view typedArgument) {
    std::vector<std::string> arguments{
        interpreter, "-c", std::string(command) + std::string(kPassWordsOn), interpreter};
    for (std::string& word : messageWords(typedArgument)) arguments.push_back(std::move(word));
    return arguments;
}

}  // namespace

void launchEditor(std::string_view command, std::string_view typedArgument) {
    if (command.size() + 1 + typedArgument.size() > kLongestCommandLine) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    std::string interpreter = interpreterPath();
    std::vector<std::string> arguments = interpreterArguments(interpreter, command, typedArgument);

    // A run already asked to end starts no editor.
    if (platform::terminationPending()) endRun();
    handTerminalToChild();
    platform::standAsideForChild();
    platform::RunResult result = platform::runProgram(interpreter, arguments);
    platform::takeBackFromChild();
    takeTerminalFromChild();

    // SIGTERM or SIGHUP while the editor ran: the editor kept the terminal until it ended (the
    // interpreter would not pass the signal on, and ending now would leave the editor drawing
    // on a terminal handed back to the caller); the run ends now, before the message changes.
    if (platform::terminationPending()) endRun();
    if (result == platform::RunResult::NoMemory) fail(FailureNumber::OutOfMemory);
    if (result == platform::RunResult::CannotStart) fail(FailureNumber::IllegalFunctionCall);
}

}  // namespace zelto
