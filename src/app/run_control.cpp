#include "app/run_control.h"

#include <new>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/failure_report.h"
#include "app/memory_reserve.h"
#include "app/run.h"
#include "app/run_steps.h"
#include "base/failure.h"
#include "base/run_end.h"
#include "base/text_form.h"
#include "editor/editor_launch.h"
#include "files/data_folder.h"
#include "files/file_channels.h"
#include "files/message_file.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "platform/environment.h"
#include "platform/signals.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal.h"
#include "screen/main_screen.h"
#include "screen/tagline_menu.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"

namespace zelto {

namespace {

const Cp437Text kLoadingLine{"Loading, Please Wait . . ."};
const Cp437Text kUsageLine{"USAGE:  ZELTO <MESSAGE FILENAME>"};
const Cp437Text kBackToDos{"Back to DOS!"};

// ZELTO_TEXT that names no form ends the run before anything is opened.
void refuseAnUnknownTextForm(const std::optional<TextFormChoice>& form) {
    if (!form) throw RunFailure::startUp(kUnknownTextFormText);
}

void showUsage(Console& console) {
    console.printLine(TextLine());
    console.printLine(TextLine::fromCp437(kUsageLine));
    console.printLine(TextLine());
    console.printLine(TextLine::fromCp437(kBackToDos));
}

void openDataFiles(Run& run) {
    setPlace(run.place, RunStep::OpenDataFiles, 1);
    run.dataFolder = chooseDataFolder();
    TextInputFile::open(run.channels, kEditorFileName, kEditorChannel, *run.dataFolder);
    setPlace(run.place, RunStep::OpenDataFiles, 2);
    TextInputFile::open(run.channels, kSignatureFileName, kSignatureChannel, *run.dataFolder);
    setPlace(run.place, RunStep::ReadEditorCommand, 1);
    run.editorCommand = TextInputFile::readField(run.channels, kEditorChannel);
    setPlace(run.place, RunStep::ReadEditorCommand, 2);
    TextInputFile::close(run.channels, kEditorChannel);
}

enum class FirstPass { Done, MessageStampedAlready };

// Once per run, after the first pick: the editor, the main screen, the blank line and the
// signature. A message that an earlier run stamped gets nothing more.
FirstPass runFirstPass(Run& run) {
    setPlace(run.place, RunStep::RunEditor, 1);
    launchEditor(run.terminal, run.editorCommand, run.messageArgument, run.arguments);
    setPlace(run.place, RunStep::OpenMessageFile, 1);
    SignatureLines signature;
    if (openMessageFile(run.channels, run.arguments.back(), signature) == MessageStamped::Already) {
        return FirstPass::MessageStampedAlready;
    }
    setPlace(run.place, RunStep::DrawMainScreen, 1);
    drawMainScreen(run.terminal.console());
    // On display while the signature is copied, however long that takes.
    run.terminal.flush();
    setPlace(run.place, RunStep::CopySignature, 1);
    copySignature(run.channels, signature);
    return FirstPass::Done;
}

void closeFilesAndClear(Run& run) {
    setPlace(run.place, RunStep::CloseFiles, 1);
    TextInputFile::close(run.channels, kSignatureChannel);
    setPlace(run.place, RunStep::CloseFiles, 2);
    TextAppendFile::close(run.channels, kMessageChannel);
    setPlace(run.place, RunStep::ClearScreen, 1);
    run.terminal.console().clearScreen(ClearColours::TerminalDefault);
}

void finishAccepted(Run& run) {
    setPlace(run.place, RunStep::AppendStamp, 1);
    appendStamp(run.channels, run.tagline);
    closeFilesAndClear(run);
}

// The run's fixed sequence. Each operation is called at its step; a failure raised by it
// carries that step and the operation's ordinal within the step.
void runSequence(Run& run, std::string_view tail) {
    setPlace(run.place, RunStep::SeedRandomSource, 1);
    run.picker.random.seed(timeOfDaySeconds());
    setPlace(run.place, RunStep::RingBell, 1);
    run.terminal.console().bell();
    setPlace(run.place, RunStep::ShowLoadingLine, 1);
    run.terminal.console().printLine(TextLine::fromCp437(kLoadingLine));
    // Shown now: the data files and the tagline count may take a while.
    run.terminal.flush();
    setPlace(run.place, RunStep::FormMessageArgument, 1);
    run.messageArgument = formMessageArgument(tail);
    if (run.messageArgument.empty()) {
        showUsage(run.terminal.console());
        return;
    }
    openDataFiles(run);
    for (;;) {
        setPlace(run.place, RunStep::PickTagline, 1);
        run.tagline = pickTagline(run.picker, run.channels, *run.dataFolder);
        if (!run.firstPassDone && runFirstPass(run) == FirstPass::MessageStampedAlready) {
            closeFilesAndClear(run);
            return;
        }
        run.firstPassDone = true;
        setPlace(run.place, RunStep::TaglineMenu, 1);
        MenuOutcome outcome = runTaglineMenu(run.terminal, run.tagline, run.textForm);
        run.tagline = outcome.tagline;
        if (outcome.choice == MenuChoice::Accept) break;
    }
    finishAccepted(run);
}

// The run from the terminal's set-up to its last step, until it is done or ends: the failure
// that stopped it, if one did. Memory that runs out anywhere is the "Out of memory" failure of
// the step where it ran out.
std::optional<RunFailure> runUntilItEnds(Run& run, int argumentCount, const char* const* arguments,
                                         std::string_view tail,
                                         const std::optional<TextFormChoice>& form) {
    try {
        if (argumentCount > 1) run.arguments.assign(arguments + 1, arguments + argumentCount);
        refuseAnUnknownTextForm(form);
        // The console first, so that the refusal to run inside the editor can wait for a key.
        run.terminal.takeHostTerminal(run.textForm);
        refuseToRunInsideItsOwnEditor();
        runSequence(run, tail);
    } catch (const RunEnd&) {
        // Ended before its last step: it closes as a run that went through does.
    } catch (const RunFailure& failure) {
        return failure.at(run.place);
    } catch (const std::bad_alloc&) {
        return RunFailure::numbered(FailureNumber::OutOfMemory).at(run.place);
    }
    return std::nullopt;
}

// The files still open are closed as at the step that closes them, signature file first, so that a
// failed write-out of the message carries the address of closing the message file.
struct ClosingStep {
    int channel;
    std::uint16_t operation;
};
constexpr ClosingStep kClosingSteps[] = {{kSignatureChannel, 1}, {kMessageChannel, 2}};

// Every file is closed, also when one fails: the first failure, if any.
std::optional<RunFailure> closeEveryFile(Run& run) {
    std::optional<RunFailure> first;
    for (const ClosingStep& step : kClosingSteps) {
        setPlace(run.place, RunStep::CloseFiles, step.operation);
        auto failure = run.channels.close(step.channel);
        if (failure && !first) first = RunFailure::numbered(*failure).at(run.place);
    }
    try {
        run.channels.closeAll();
    } catch (const RunFailure& failure) {
        if (!first) first = failure.at(run.place);
    }
    return first;
}

bool atTheConsole() {
    return platform::standardInputIsTerminal() && platform::standardOutputIsTerminal();
}

// The closing steps, once, however the run ended. Writing out the last buffered bytes may fail
// too: that is reported like any failure, unless a report that prompts came before it.
void closeRun(Run& run, std::optional<RunFailure> failure) {
    if (failure) reportFailure(run.terminal, *failure);
    std::optional<RunFailure> closing = closeEveryFile(run);
    bool prompts = failure && promptsForKey(*failure);
    if (closing && !prompts) {
        reportFailure(run.terminal, *closing);
        prompts = promptsForKey(*closing);
    }
    if (prompts && atTheConsole()) {
        try {
            showKeyPrompt(run.terminal);
        } catch (const RunEnd&) {
            // A signal ended the wait for a key.
        }
    }
    run.terminal.giveBackAtEnd();
}

// Memory ran out again while the run closed: the closing steps that need none.
void closeRunWithoutMemory(Run& run) {
    try {
        closeEveryFile(run);
    } catch (const std::bad_alloc&) {
        // What could not be written out is lost; the report says why.
    }
    writeOutOfMemoryReport(run.place);
    platform::emergencyRestore();
    platform::releaseStopSignals();
}

// The run, however it ends. Memory that runs out before the run's state exists, or again while
// it closes, still ends it with the report.
void runAndClose(int argumentCount, const char* const* arguments) {
    try {
        const std::string tail = commandTail(argumentCount, arguments);
        const std::optional<TextFormChoice> form = chooseHostTextForm();
        Run run(form ? form->form : TextForm::Dos);
        std::optional<RunFailure> failure =
            runUntilItEnds(run, argumentCount, arguments, tail, form);
        try {
            closeRun(run, failure);
        } catch (const std::bad_alloc&) {
            closeRunWithoutMemory(run);
        }
    } catch (const std::bad_alloc&) {
        // Nothing is open yet and the terminal is not taken.
        writeOutOfMemoryReport(Place{});
    }
}

}  // namespace

std::optional<TextFormChoice> chooseHostTextForm() {
    return chooseTextForm(platform::environmentValue(kTextFormVariable).value_or(""));
}

std::string commandTail(int argumentCount, const char* const* arguments) {
    std::string tail;
    for (int index = 1; index < argumentCount; ++index) {
        if (index > 1) tail += ' ';
        tail += arguments[index];
    }
    return tail;
}

Text formMessageArgument(std::string_view tail) {
    std::size_t start = tail.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::size_t end = tail.find_first_of(std::string_view("\r\0", 2), start);
    Text argument(tail.substr(start, end == std::string_view::npos ? end : end - start));
    for (char& byte : argument) {
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
    }
    return argument;
}

int runZelto(int argumentCount, const char* const* arguments, TaglineCommandBody collectBody) {
    // Before anything else, so that a signal at any moment is answered as the run answers it.
    // The standard descriptors come first: the wake-up pipe must not take their numbers.
    platform::holdSignals();
    platform::openClosedStandardDescriptors();
    platform::installSignalHandlers();
    keepMemoryReserve();
    CommandLine line;
    try {
        line = readCommandLine(argumentCount, arguments);
        line.collectBody = collectBody;
        if (line.kind != CommandKind::Run) return runCommand(line);
    } catch (const std::bad_alloc&) {
        platform::writeStandardError(kCommandOutOfMemory);
        return 1;
    }
    runAndClose(static_cast<int>(line.runArguments.size()), line.runArguments.data());
    return 0;
}

}  // namespace zelto
