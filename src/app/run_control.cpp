#include "app/run_control.h"

#include <new>
#include <optional>

#include "app/failure_report.h"
#include "app/run_check.h"
#include "app/tagline_commands.h"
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
#include "platform/standard_descriptors.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/main_screen.h"
#include "screen/tagline_menu.h"
#include "screen/terminal_console.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"

namespace zelto {

Text messageArgument;
Text editorCommand;
ProgramArguments programArguments;
bool menuShown = false;

namespace {

constexpr std::string_view kVersionLine = "ZELTO 2.0\n";
constexpr std::string_view kHelpText =
    "Usage: zelto [EDITOR-ARGUMENT...] MESSAGE-FILE\n"
    "\n"
    "Runs your editor on the message file (and the arguments before it, as +12),\n"
    "then appends a blank line, your signature and, once you accept one, a separator\n"
    "line and a stamp line with a tagline. The message file is the last argument, as\n"
    "the system names it. A message that holds a stamp already gets nothing more; one\n"
    "that ends with your signature gets only the separator and the stamp.\n"
    "\n"
    "Data files, all three from one folder: the one ZELTO_HOME names (ZELTO_HOME=.\n"
    "for the current directory), else $XDG_CONFIG_HOME/zelto or ~/.config/zelto.\n"
    "Data files in the current directory are never used unless ZELTO_HOME names it.\n"
    "  EDITOR.ZL     the editor command\n"
    "  SIGNTURE.ZL   the signature lines\n"
    "  TAGLINES.ZL   one tagline per line\n"
    "zelto --check tells which folder and files a run would use, and what to fix.\n"
    "\n"
    "Tagline commands, on the tagline file of that folder (appended to, never rewritten):\n"
    "  zelto --add TEXT...         add a tagline\n"
    "  zelto --collect [FILE...]   take the taglines of the stamps in mail and news: a\n"
    "                              message, an mbox, Maildir files (none or -: standard input)\n"
    "  zelto --pick                print the tagline a run started now would offer first\n"
    "For instance: zelto --collect ~/Mail/inbox ~/Maildir/cur/*\n"
    "              PS1='$(zelto --pick)\\n\\$ '\n"
    "\n"
    "Make ZELTO your client's editor, and turn the client's own signature off:\n"
    "  mutt, neomutt: set editor=\"zelto\"; set signature=\"\"\n"
    "  aerc: [compose] editor=zelto; no signature-file or signature-cmd\n"
    "  alpine: editor=zelto, feature-list=enable-alternate-editor-implicitly;\n"
    "          literal-signature= empty, signature-file= naming no file\n"
    "  slrn: set editor_command \"zelto +%d '%s'\"; set signature \"\"\n"
    "  tin: editor_format=zelto +%N %F; sigfile= empty in ~/.tin/attributes\n"
    "  s-nail: set EDITOR=zelto; unset signature message-inject-tail\n"
    "  git: git config --global alias.sc '!GIT_EDITOR=zelto git commit'; git sc\n"
    "Never make ZELTO git's core.editor or sequence.editor: it would sign rebase todo\n"
    "lists, git config --edit and git add -e patches, and below commit -v's cut line.\n"
    "\n"
    "Keys in the tagline menu:\n"
    "  Enter         accept the tagline on offer\n"
    "  Esc           another random tagline\n"
    "  E             type your own tagline (60 characters count)\n"
    "  Ctrl-Z        suspend, with the program that started ZELTO\n"
    "Esc held down offers a new tagline at each repeat; mouse reports and pastes mean\n"
    "nothing there. While you type a tagline, a paste is typed without its line ends and\n"
    "controls, and in the unix form a control key without a task (Ctrl-W, Ctrl-A) rings\n"
    "the bell and types nothing.\n";

constexpr std::string_view kTextFormHelp =
    "  unix: UTF-8 (a line that is not is read as code page 437); a line ends in LF, CR LF\n"
    "        or CR; what is added to the message ends its lines as the message does\n"
    "  dos:  code page 437; a line ends in CR LF or CR; lines are added with CR LF\n"
    "Set ZELTO_TEXT=unix or ZELTO_TEXT=dos to choose; unset, the form is unix whatever the\n"
    "locale says. The locale only decides how the screen draws: Unicode on a UTF-8 terminal,\n"
    "ASCII stand-ins elsewhere.\n";

const Cp437Text kLoadingLine{"Loading, Please Wait . . ."};
const Cp437Text kUsageLine{"USAGE:  ZELTO <MESSAGE FILENAME>"};
const Cp437Text kBackToDos{"Back to DOS!"};

// The help, with the text form this run would use.
std::string helpText(const std::optional<TextFormChoice>& form) {
    std::string text(kHelpText);
    text += "\nText form: ";
    text += form ? describeTextForm() : std::string(kUnknownTextFormText);
    text += "\n";
    text += kTextFormHelp;
    return text;
}

// ZELTO_TEXT that names no form ends the run before anything is opened.
void refuseAnUnknownTextForm() {
    if (!chooseHostTextForm()) throw RunFailure::startUp(kUnknownTextFormText);
}

void showUsage() {
    console().printLine(TextLine());
    console().printLine(TextLine::fromCp437(kUsageLine));
    console().printLine(TextLine());
    console().printLine(TextLine::fromCp437(kBackToDos));
}

void openDataFiles() {
    setPlace(5, 1);
    chooseDataFolder();
    TextInputFile::open(kEditorFileName, kEditorChannel, NameBase::DataFolder);
    setPlace(5, 2);
    TextInputFile::open(kSignatureFileName, kSignatureChannel, NameBase::DataFolder);
    setPlace(6, 1);
    editorCommand = TextInputFile::readField(kEditorChannel);
    setPlace(6, 2);
    TextInputFile::close(kEditorChannel);
}

enum class FirstPass { Done, MessageStampedAlready };

// Once per run, after the first pick: the editor, the main screen, the blank line and the
// signature. A message that an earlier run stamped gets nothing more.
FirstPass runFirstPass() {
    setPlace(9, 1);
    launchEditor(editorCommand, messageArgument, programArguments);
    setPlace(10, 1);
    if (openMessageFile(programArguments.back()) == MessageStamped::Already) {
        return FirstPass::MessageStampedAlready;
    }
    setPlace(11, 1);
    drawMainScreen();
    // On display while the signature is copied, however long that takes.
    console().flush();
    setPlace(12, 1);
    copySignature();
    return FirstPass::Done;
}

void closeFilesAndClear() {
    setPlace(15, 1);
    TextInputFile::close(kSignatureChannel);
    setPlace(15, 2);
    TextAppendFile::close(kMessageChannel);
    setPlace(16, 1);
    console().clearScreen(ClearColours::TerminalDefault);
}

void finishAccepted() {
    setPlace(14, 1);
    appendStamp(currentTagline);
    closeFilesAndClear();
}

// The run's fixed sequence. Each operation is called at its step; a failure raised by it
// carries that step and the operation's ordinal within the step.
void runSequence(std::string_view tail) {
    setPlace(1, 1);
    randomSource().seed(timeOfDaySeconds());
    setPlace(2, 1);
    console().bell();
    setPlace(3, 1);
    console().printLine(TextLine::fromCp437(kLoadingLine));
    // Shown now: the data files and the tagline count may take a while.
    console().flush();
    setPlace(4, 1);
    messageArgument = formMessageArgument(tail);
    if (messageArgument.empty()) {
        showUsage();
        return;
    }
    openDataFiles();
    for (;;) {
        setPlace(7, 1);
        pickTagline();
        if (!menuShown && runFirstPass() == FirstPass::MessageStampedAlready) {
            closeFilesAndClear();
            return;
        }
        menuShown = true;
        setPlace(13, 1);
        if (runTaglineMenu() == MenuChoice::Accept) break;
    }
    finishAccepted();
}

// The run from the terminal's set-up to its last step, until it is done or ends: the failure
// that stopped it, if one did. Memory that runs out anywhere is the "Out of memory" failure of
// the step where it ran out.
std::optional<RunFailure> runUntilItEnds(std::string_view tail) {
    try {
        refuseAnUnknownTextForm();
        // The console first, so that the refusal to run inside the editor can wait for a key.
        startTerminalConsole();
        refuseToRunInsideItsOwnEditor();
        runSequence(tail);
    } catch (const RunEnd&) {
        // Ended before its last step: it closes as a run that went through does.
    } catch (const RunFailure& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return RunFailure::numbered(FailureNumber::OutOfMemory);
    }
    return std::nullopt;
}

// The files still open are closed as at step 15, signature file first, so that a failed
// write-out of the message carries the address of closing the message file.
struct ClosingStep {
    int channel;
    std::uint16_t operation;
};
constexpr std::uint16_t kClosingStep = 15;
constexpr ClosingStep kClosingSteps[] = {{kSignatureChannel, 1}, {kMessageChannel, 2}};

// Every file is closed, also when one fails: the first failure, if any.
std::optional<RunFailure> closeEveryFile() {
    std::optional<RunFailure> first;
    for (const ClosingStep& step : kClosingSteps) {
        setPlace(kClosingStep, step.operation);
        auto failure = closeChannel(channelNumbered(step.channel));
        if (failure && !first) first = RunFailure::numbered(*failure);
    }
    try {
        closeAllFiles();
    } catch (const RunFailure& failure) {
        if (!first) first = failure;
    }
    return first;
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

std::optional<TextFormChoice> chooseHostTextForm() {
    std::optional<TextFormChoice> choice =
        chooseTextForm(platform::environmentValue(kTextFormVariable).value_or(""));
    if (choice) setTextForm(*choice);
    return choice;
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

int runZelto(int argumentCount, const char* const* arguments) {
    platform::openClosedStandardDescriptors();
    std::string tail = commandTail(argumentCount, arguments);
    std::optional<TextFormChoice> form = chooseHostTextForm();
    if (tail == "--help" || tail == "-h") {
        platform::writeStandardOutput(helpText(form));
        return 0;
    }
    if (tail == "--version") {
        platform::writeStandardOutput(kVersionLine);
        return 0;
    }
    if (tail == "--check") return checkRun();
    if (auto status = runTaglineCommand(argumentCount, arguments)) return *status;
    if (argumentCount > 1) programArguments.assign(arguments + 1, arguments + argumentCount);
    closeRun(runUntilItEnds(tail));
    return 0;
}

}  // namespace zelto
