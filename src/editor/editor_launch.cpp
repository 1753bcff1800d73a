#include "editor/editor_launch.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "base/run_end.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/signals.h"

namespace zelto {
namespace {

// The editor command, one blank and the message argument.
constexpr std::size_t kLongestCommandLine = 124;
constexpr std::string_view kInterpreterEntry = "COMSPEC=";
constexpr std::string_view kDefaultInterpreter = "/bin/sh";
// The editor command is the user's own interpreter line; the message words follow it as the
// interpreter's positional arguments, which it passes on without expanding them.
constexpr std::string_view kPassWordsOn = " \"$@\"";
// A relative word that begins with "-" reaches the editor as "./-word": no editor takes a file
// name for an option.
constexpr std::string_view kOptionLead = "-";
constexpr std::string_view kThisDirectory = "./";
// The mark in the editor's environment; a program started with it set is inside its own editor.
constexpr std::string_view kLevelEntry = "ZELTO_LEVEL=";
constexpr std::string_view kEditorLevel = "1";
constexpr std::string_view kInsideItsOwnEditor =
    "ZELTO was started as its own editor; the editor file EDITOR.ZL must name a real editor";

std::string editorWord(const std::string& argument) {
    if (argument.starts_with(kOptionLead)) return std::string(kThisDirectory) + argument;
    return argument;
}

std::vector<std::string> interpreterArguments(const std::string& interpreter,
                                              std::string_view command,
                                              const ProgramArguments& words) {
    std::vector<std::string> arguments{
        interpreter, "-c", std::string(command) + std::string(kPassWordsOn), interpreter};
    for (const std::string& word : words) arguments.push_back(editorWord(word));
    return arguments;
}

// This process's environment, marked for the editor.
std::vector<std::string> editorEnvironment() {
    std::vector<std::string> entries;
    for (std::string& entry : platform::environmentEntries()) {
        if (!entry.starts_with(kLevelEntry)) entries.push_back(std::move(entry));
    }
    entries.push_back(std::string(kLevelEntry) + std::string(kEditorLevel));
    return entries;
}

}  // namespace

// The first entry that begins exactly with the name, letter case included, names it.
std::string interpreterPath() {
    for (const std::string& entry : platform::environmentEntries()) {
        if (entry.starts_with(kInterpreterEntry)) return entry.substr(kInterpreterEntry.size());
    }
    return std::string(kDefaultInterpreter);
}

void launchEditor(TerminalConsole& terminal, std::string_view command,
                  std::string_view messageArgument, const ProgramArguments& words) {
    if (command.size() + 1 + messageArgument.size() > kLongestCommandLine) {
        fail(FailureNumber::IllegalFunctionCall);
    }
    std::string interpreter = interpreterPath();
    std::vector<std::string> arguments = interpreterArguments(interpreter, command, words);
    std::vector<std::string> environment = editorEnvironment();

    // A run already asked to end starts no editor.
    if (platform::terminationPending()) endRun();
    terminal.handToChild();
    platform::standAsideForChild();
    platform::RunResult result = platform::runProgram(interpreter, arguments, environment);
    platform::resumeRunHandlersAfterChild();
    terminal.takeBackAfterChild();

    // SIGTERM or SIGHUP while the editor ran: the editor kept the terminal until it ended (the
    // interpreter would not pass the signal on, and ending now would leave the editor drawing
    // on a terminal handed back to the caller); the run ends now, before the message changes.
    if (platform::terminationPending()) endRun();
    if (result == platform::RunResult::NoMemory) fail(FailureNumber::OutOfMemory);
    if (result == platform::RunResult::CannotStart) fail(FailureNumber::IllegalFunctionCall);
}

void refuseToRunInsideItsOwnEditor() {
    for (const std::string& entry : platform::environmentEntries()) {
        if (entry.starts_with(kLevelEntry) && entry.size() > kLevelEntry.size()) {
            throw RunFailure::startUp(kInsideItsOwnEditor, StartUpPrompt::WaitForKey);
        }
    }
}

}  // namespace zelto
