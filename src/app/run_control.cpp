#include "app/run_control.h"

#include <optional>

#include "app/failure_report.h"
#include "base/failure.h"
#include "base/run_end.h"
#include "editor/editor_launch.h"
#include "files/message_file.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/main_screen.h"
#include "screen/tagline_menu.h"
#include "screen/terminal_console.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"

namespace zelto {

Text messageArgument;
Text typedMessageArgument;
Text editorCommand;
bool menuShown = false;

namespace {

constexpr std::string_view kVersionLine = "ZELTO 2.0\n";
constexpr std::string_view kHelpText =
    "Usage: zelto MESSAGE-FILE\n"
    "\n"
    "Runs your editor on the message file, then appends a blank line, your signature and,\n"
    "once you accept one, a separator line and a stamp line with a tagline.\n"
    "\n"
    "Data files, read from the current directory:\n"
    "  EDITOR.ZL     the editor command\n"
    "  SIGNTURE.ZL   the signature lines\n"
    "  TAGLINES.ZL   one tagline per line\n"
    "\n"
    "Keys in the tagline menu:\n"
    "  Enter         accept the tagline on offer\n"
    "  Esc           another random tagline\n"
    "  E             type your own tagline (60 characters count)\n";

constexpr std::string_view kLoadingLine = "Loading, Please Wait . . .";
constexpr std::string_view kUsageLine = "USAGE:  ZELTO <MESSAGE FILENAME>";
constexpr std::string_view kBackToDos = "Back to DOS!";

void showUsage() {
    console().printLine("");
    console().printLine(kUsageLine);
    console().printLine("");
    console().printLine(kBackToDos);
}

void openDataFiles() {
    setPlace(5, 1);
    TextInputFile::open(kEditorFileName, kEditorChannel);
    setPlace(5, 2);
    TextInputFile::open(kSignatureFileName, kSignatureChannel);
    setPlace(6, 1);
    editorCommand = TextInputFile::readField(kEditorChannel);
    setPlace(6, 2);
    TextInputFile::close(kEditorChannel);
}

// Once per run, after the first pick: the editor, the blank line, the main screen, the
// signature.
void runFirstPass() {
    setPlace(9, 1);
    launchEditor(editorCommand, typedMessageArgument);
    setPlace(10, 1);
    openMessageFile(typedMessageArgument);
    setPlace(11, 1);
    drawMainScreen();
    // On display while the signature is copied, however long that takes.
    console().flush();
    setPlace(12, 1);
    copySignature();
}

void finishAccepted() {
    setPlace(14, 1);
    appendStamp(currentTagline);
    setPlace(15, 1);
    TextInputFile::close(kSignatureChannel);
    setPlace(15, 2);
    TextAppendFile::close(kMessageChannel);
    setPlace(16, 1);
    console().clearScreen();
}

// The run's fixed sequence. Each operation is called at its step; a failure raised by it
// carries that step and the operation's ordinal within the step.
void runSequence(std::string_view tail) {
    setPlace(1, 1);
    randomSource().seed(timeOfDaySeconds());
    setPlace(2, 1);
    console().bell();
    setPlace(3, 1);
    console().printLine(kLoadingLine);
    // Shown now: the data files and the tagline count may take a while.
    console().flush();
    setPlace(4, 1);
    messageArgument = formMessageArgument(tail);
    typedMessageArgument = formTypedArgument(tail);
    if (messageArgument.empty()) {
        showUsage();
        return;
    }
    openDataFiles();
    for (;;) {
        setPlace(7, 1);
        pickTagline();
        if (!menuShown) runFirstPass();
        menuShown = true;
        setPlace(13, 1);
        if (runTaglineMenu() == MenuChoice::Accept) break;
    }
    finishAccepted();
}

// The sequence until it is done or ends: the failure that stopped it, if one did.
std::optional<RunFailure> runUntilItEnds(std::string_view tail) {
    try {
        runSequence(tail);
    } catch (const RunEnd&) {
        // Ended before its last step: it closes as a run that went through does.
    } catch (const RunFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

// Every file is closed, also when one fails: the first failure, if any.
std::optional<RunFailure> closeEveryFile() {
    try {
        closeAllFiles();
    } catch (const RunFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

bool atTheConsole() {
    return platform::standardInputIsTerminal() && platform::standardOutputIsTerminal();
}

// The closing steps, once, however the run ended. Writing out the last buffered bytes may fail
// too: that is reported like any failure, unless a report that prompts came before it.
void closeRun(std::optional<RunFailure> failure) {
    if (failure) reportFailure(*failure);
    std::optional<RunFailure> closing = closeEveryFile();
    bool prompts = failure && promptsForKey(*failure);
    if (closing && !prompts) {
        reportFailure(*closing);
        prompts = promptsForKey(*closing);
    }
    if (prompts && atTheConsole()) {
        try {
            showKeyPrompt();
        } catch (const RunEnd&) {
            // A signal ended the wait for a key.
        }
    }
    restoreTerminalConsole();
}

}  // namespace

std::string commandTail(int argumentCount, const char* const* arguments) {
    std::string tail;
    for (int index = 1; index < argumentCount; ++index) {
        if (index > 1) tail += ' ';
        tail += arguments[index];
    }
    return tail;
}

Text formTypedArgument(std::string_view tail) {
    std::size_t start = tail.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::size_t end = tail.find_first_of(std::string_view("\r\0", 2), start);
    return Text(tail.substr(start, end == std::string_view::npos ? end : end - start));
}

Text formMessageArgument(std::string_view tail) {
    Text argument = formTypedArgument(tail);
    for (char& byte : argument) {
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
    }
    return argument;
}

int runZelto(int argumentCount, const char* const* arguments) {
    std::string tail = commandTail(argumentCount, arguments);
    if (tail == "--help") {
        platform::writeStandardOutput(kHelpText);
        return 0;
    }
    if (tail == "--version") {
        platform::writeStandardOutput(kVersionLine);
        return 0;
    }
    startTerminalConsole();
    closeRun(runUntilItEnds(tail));
    return 0;
}

}  // namespace zelto
