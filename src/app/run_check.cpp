#include "app/run_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_check.h"
#include "app/init_command.h"
#include "app/run_control.h"
#include "app/shown_text.h"
#include "base/failure.h"
#include "base/text_line.h"
#include "base/utf8.h"
#include "editor/editor_launch.h"
#include "files/data_folder.h"
#include "files/file_names.h"
#include "files/host_failures.h"
#include "files/message_file.h"
#include "files/text_input_file.h"
#include "platform/command_output.h"
#include "platform/environment.h"
#include "platform/file_services.h"
#include "platform/process.h"
#include "tagline/picker.h"
#include "tagline/tagline_text.h"

namespace zelto {
namespace {

constexpr std::size_t kLabelWidth = 16;
// How many line numbers a note on the tagline file gives.
constexpr std::size_t kNotedLineNumbers = 5;

// The failure a step of the check raised, if any: the check goes on past it, so that it can
// tell everything that keeps a run from starting.
template <typename Step>
std::optional<RunFailure> failureOf(Step step) {
    try {
        step();
    } catch (const RunFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

struct Report {
    std::string text;
    std::vector<std::string> fixes;

    void fix(const std::string& what) {
        if (std::find(fixes.begin(), fixes.end(), what) == fixes.end()) fixes.push_back(what);
    }
    void line(std::string_view label, std::string_view value) {
        text += label;
        text.append(kLabelWidth - label.size(), ' ');
        text += value;
        text += '\n';
    }
};

// XDG_CONFIG_HOME when it is set but not an absolute path, which the XDG rules ignore.
std::optional<std::string> relativeXdgConfigHome() {
    auto config = platform::environmentValue("XDG_CONFIG_HOME");
    if (!config || config->starts_with('/')) return std::nullopt;
    return config;
}

std::string reasonFor(DataFolderReason reason) {
    switch (reason) {
        case DataFolderReason::ZeltoHome:
            return "ZELTO_HOME names it";
        case DataFolderReason::XdgConfigHome:
            return "$XDG_CONFIG_HOME/zelto: ZELTO_HOME is not set";
        case DataFolderReason::DotConfig:
            break;
    }
    if (auto relative = relativeXdgConfigHome()) {
        return "~/.config/zelto: ZELTO_HOME is not set and XDG_CONFIG_HOME=" + shown(*relative) +
               " is ignored, as it is not an absolute path";
    }
    return "~/.config/zelto: neither ZELTO_HOME nor XDG_CONFIG_HOME is set";
}

std::string setUpFromExamples(const std::string& folder) {
    return "run zelto --init, which creates " + shown(folder) + " and copies the examples of " +
           shown(examplesFolder()) + " into it";
}

// Whether the folder is there to hold files; says why not in the report when it is not.
bool checkFolder(Report& report, const DataFolder& folder) {
    const std::string path = shown(folder.path);
    std::string value = path + " (" + reasonFor(folder.reason);
    if (folder.directory.isNone()) {
        value += folder.openError == ENOENT ? "; it does not exist" : "; it cannot be opened";
        report.fix(folder.openError == ENOENT ? setUpFromExamples(folder.path)
                                              : "make " + path + " a folder you can open");
        report.line("Data folder:", value + ")");
        return false;
    }
    // Whether the folder holds a name can only be told in a folder that may be searched.
    if (platform::entryLookUpError(folder.directory, ".") == EACCES) {
        report.fix("make " + path + " a folder you can search");
        report.line("Data folder:", value + "; it cannot be searched)");
        return false;
    }
    report.line("Data folder:", value + ")");
    return true;
}

struct DataFile {
    std::string_view name;
    std::string_view label;
    std::string_view content;  // what the file holds, for the fix of a missing one
    int channel;
};

std::string_view kindName(platform::FileKind kind) {
    switch (kind) {
        case platform::FileKind::Directory:
            return "a directory";
        case platform::FileKind::Fifo:
            return "a FIFO";
        case platform::FileKind::Device:
            return "a device";
        case platform::FileKind::Socket:
            return "a socket";
        case platform::FileKind::Regular:
            break;
    }
    return "a regular file";
}

// Opens the data file as a run would, but only a regular file and without waiting for anything
// (a FIFO without a writer, a link to a device); tells whether it is open. A missing file is
// named in the fixes only when its folder is there.
bool openDataFile(Report& report, ChannelTable& channels, const DataFolder& folder,
                  const DataFile& file, bool folderThere) {
    const ResolvedName resolved = resolveFileName(file.name, folder);
    if (!resolved.exists && resolved.lookUpError != ENOENT) {
        // Not missing: the host would not say whether it is there.
        const std::string failure(
            RunFailure::numbered(openFailure(resolved.lookUpError, OpenPurpose::Reading)).text());
        if (!folderThere) {
            // The folder cannot be searched or opened: its fix says so.
            report.line(file.label, "not known (" + failure + ")");
            return false;
        }
        const std::string path = shown(resolved.hostPath);
        report.line(file.label, path + " (" + failure + ")");
        report.fix("make " + path + " a file you can read");
        return false;
    }
    if (!resolved.exists) {
        report.line(file.label, "missing");
        if (folderThere) {
            report.fix("put " + std::string(file.name) + ", " + std::string(file.content) +
                       ", in " + shown(folder.path));
        }
        return false;
    }
    const std::string path = shown(resolved.hostPath);
    platform::FileKind kind = platform::FileKind::Regular;
    auto failure = failureOf(
        [&] { kind = TextInputFile::openRegular(channels, file.name, file.channel, folder); });
    if (failure) {
        report.line(file.label, path + " (" + std::string(failure->text()) + ")");
        report.fix("make " + path + " a file you can read");
        return false;
    }
    if (kind != platform::FileKind::Regular) {
        report.line(file.label, path + " (" + std::string(kindName(kind)) + ")");
        report.fix("make " + path + " a regular file");
        return false;
    }
    report.line(file.label, path);
    return true;
}

// The path of a data file that has been opened.
std::string dataFilePath(const DataFolder& folder, std::string_view name) {
    return shown(resolveFileName(name, folder).hostPath);
}

// The command as read; a byte-order mark before it, which would show as nothing, is named.
std::string shownCommand(std::string_view command) {
    std::string prefix;
    if (command.starts_with(kByteOrderMark)) {
        command.remove_prefix(kByteOrderMark.size());
        prefix = "(a byte-order mark) ";
    }
    return prefix + (command.empty() ? "(empty)" : shown(command));
}

void checkEditorCommand(Report& report, ChannelTable& channels, const DataFolder& folder,
                        bool editorFileOpen) {
    if (!editorFileOpen) {
        report.line("Editor command:", "none");
        return;
    }
    Text command;
    auto failure = failureOf([&] { command = TextInputFile::readField(channels, kEditorChannel); });
    TextInputFile::close(channels, kEditorChannel);
    if (failure) {
        report.line("Editor command:", "none (" + std::string(failure->text()) + ")");
        report.fix("write your editor command on the first line of " +
                   dataFilePath(folder, kEditorFileName));
        return;
    }
    report.line("Editor command:", shownCommand(command));
    for (const std::string& problem :
         editorCommandProblems(command, dataFilePath(folder, kEditorFileName))) {
        report.fix(problem);
    }
}

void checkInterpreter(Report& report) {
    const std::string interpreter = interpreterPath();
    if (platform::isRunnableProgram(interpreter)) {
        report.line("Interpreter:", shown(interpreter));
        return;
    }
    report.line("Interpreter:", shown(interpreter) + " (cannot be run)");
    report.fix("set COMSPEC to a command interpreter such as /bin/sh, or remove it");
}

// Lines of the tagline file that a run offers other than the user may expect: their count and
// the first few line numbers.
struct LineNote {
    std::string_view what;
    std::vector<std::uint64_t> lines;
    std::uint64_t count = 0;

    void note(std::uint64_t line) {
        if (lines.size() < kNotedLineNumbers) lines.push_back(line);
        ++count;
    }
    std::string text() const {
        std::string out = "  " + std::to_string(count) + " " + std::string(what) +
                          (count == 1 ? ": line " : ": lines ");
        for (std::size_t at = 0; at < lines.size(); ++at) {
            out += (at > 0 ? ", " : "") + std::to_string(lines[at]);
        }
        return count > lines.size() ? out + ", ..." : out;
    }
};

// What keeps a data file from being read as a run reads it: a line too long for the line read
// (told by the read's own failure, at the line it was reading) or another failure of the read.
struct ReadProblem {
    std::string what;  // for the file's line in the report
    std::string fix;
};

ReadProblem readProblem(const RunFailure& failure, std::uint64_t line, const std::string& path) {
    if (failure.kind() == FailureKind::Numbered &&
        failure.number() == static_cast<int>(FailureNumber::IllegalFunctionCall)) {
        const std::string number = std::to_string(line);
        return {"line " + number + " is too long", "shorten line " + number + " of " + path +
                                                       ": a run fails on it with \"" +
                                                       std::string(failure.text()) + "\""};
    }
    return {std::string(failure.text()), "make " + path + " a file you can read"};
}

// Reads the signature as the run's copy reads it, so that a signature the run would fail on
// keeps it from starting.
void checkSignature(Report& report, ChannelTable& channels, const DataFolder& folder) {
    std::vector<std::string> lines;
    auto failure = failureOf([&] { readSignatureLines(channels, lines); });
    TextInputFile::close(channels, kSignatureChannel);
    if (!failure) return;
    const std::string path = dataFilePath(folder, kSignatureFileName);
    const ReadProblem problem = readProblem(*failure, lines.size() + 1, path);
    report.line("Signature:", problem.what);
    report.fix(problem.fix);
}

enum TaglineNote { kLong, kEmpty, kRepeated, kNotUtf8, kFortuneMark, kTaglineNotes };

// Reads every line that a pick would count, noting what each is; `count` is the number of lines
// read, also when a read fails.
void readTaglines(ChannelTable& channels, std::array<LineNote, kTaglineNotes>& notes,
                  std::uint64_t& count) {
    std::set<std::u32string> seen;
    while (!TextInputFile::atEnd(channels, kTaglineChannel)) {
        const Text bytes = TextInputFile::readLine(channels, kTaglineChannel);
        ++count;
        const TextLine line = TextLine::fromFileBytes(bytes, channels.textForm());
        if (line.length() > kTaglineLength) notes[kLong].note(count);
        if (channels.textForm() == TextForm::Unix && !decodeUtf8(bytes))
            notes[kNotUtf8].note(count);
        std::u32string key = withoutTrailingBlanks(line.characters());
        if (key == U"%") {
            notes[kFortuneMark].note(count);
        } else if (key.empty()) {
            notes[kEmpty].note(count);
        } else if (!seen.insert(std::move(key)).second) {
            notes[kRepeated].note(count);
        }
    }
}

// The lines a pick would count, and the notes on them: advice, which keeps no run from
// starting.
void checkTaglines(Report& report, ChannelTable& channels, const DataFolder& folder,
                   bool taglineFileOpen) {
    if (!taglineFileOpen) {
        report.line("Taglines:", "none");
        return;
    }
    std::array<LineNote, kTaglineNotes> notes{{
        {"longer than 60 characters, cut when offered", {}},
        {"empty", {}},
        {"repeated", {}},
        {"not valid UTF-8, read as code page 437", {}},
        {"\"%\" lines between records", {}},
    }};
    std::uint64_t count = 0;
    auto failure = failureOf([&] { readTaglines(channels, notes, count); });
    TextInputFile::close(channels, kTaglineChannel);
    if (failure) {
        const ReadProblem problem =
            readProblem(*failure, count + 1, dataFilePath(folder, kTaglineFileName));
        report.line("Taglines:", "none (" + problem.what + ")");
        report.fix(problem.fix);
        return;
    }
    report.line("Taglines:", std::to_string(count));
    for (const LineNote& note : notes) {
        if (note.count > 0) report.text += note.text() + "\n";
    }
    if (notes[kFortuneMark].count > 0) {
        report.text +=
            "  it is a fortune file: move it aside and take its records in with zelto --collect "
            "FILE\n";
    }
}

// The text form in use and why; a ZELTO_TEXT that names no form keeps a run from starting.
void checkTextForm(Report& report, const std::optional<TextFormChoice>& form) {
    if (form) {
        report.line("Text form:", describeTextForm(*form));
        return;
    }
    report.line("Text form:", kUnknownTextFormText);
    report.fix("set ZELTO_TEXT to dos or unix, or unset it");
}

}  // namespace

int checkRun() {
    Report report;
    const DataFolder folder = chooseDataFolder();
    // A ZELTO_TEXT that names no form is reported; the files are still read, in the DOS form.
    const std::optional<TextFormChoice> form = chooseHostTextForm();
    ChannelTable channels(form ? form->form : TextForm::Dos);
    const bool folderThere = checkFolder(report, folder);
    const bool editorOpen = openDataFile(
        report, channels, folder,
        {kEditorFileName, "Editor file:", "holding your editor command", kEditorChannel},
        folderThere);
    const bool signatureOpen = openDataFile(
        report, channels, folder,
        {kSignatureFileName, "Signature file:", "holding your signature (it may be empty)",
         kSignatureChannel},
        folderThere);
    const bool taglinesOpen = openDataFile(
        report, channels, folder,
        {kTaglineFileName, "Tagline file:", "one tagline per line", kTaglineChannel}, folderThere);
    checkEditorCommand(report, channels, folder, editorOpen);
    if (signatureOpen) checkSignature(report, channels, folder);
    checkInterpreter(report);
    checkTextForm(report, form);
    checkTaglines(report, channels, folder, taglinesOpen);
    if (report.fixes.empty()) {
        report.text += "A run can start.\n";
    } else {
        report.text += "A run cannot start. To fix:\n";
        for (const std::string& fix : report.fixes) report.text += "  " + fix + "\n";
    }
    platform::writeCommandOutput(report.text);
    return report.fixes.empty() ? 0 : 1;
}

}  // namespace zelto
