#include "app/run_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_control.h"
#include "base/failure.h"
#include "base/text_form.h"
#include "base/utf8.h"
#include "editor/editor_launch.h"
#include "files/data_folder.h"
#include "files/file_names.h"
#include "files/text_input_file.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "tagline/picker.h"

namespace zelto {
namespace {

constexpr std::size_t kLabelWidth = 16;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the printable UTF-8 character the text starts with; 0 when it starts with
// none (a broken or overlong sequence, a surrogate, a C1 control).
std::size_t printableCharacterLength(std::string_view text) {
    const Utf8Scan scan = scanUtf8(text);
    if (scan.kind != Utf8Scan::Kind::Character || scan.character <= 0x9F) return 0;
    return scan.length;
}

// A text from a data file or the environment as it may reach a terminal: no byte of it a
// control. C0 controls and DEL show in caret form (^[), other bytes that are no printable
// character as \xHH.
std::string shown(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = 1;
        if (byte < 0x20 || byte == 0x7F) {
            out += '^';
            out += static_cast<char>(byte ^ 0x40);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if ((length = printableCharacterLength(text)) > 0) {
            out.append(text.substr(0, length));
        } else {
            length = 1;
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
        text.remove_prefix(length);
    }
    return out;
}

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

std::string folderPath(const DataFolder& folder) {
    if (folder.reason != DataFolderReason::WorkingDirectory) return folder.path;
    return platform::workingDirectory().value_or(".");
}

std::string_view reasonFor(DataFolderReason reason) {
    switch (reason) {
        case DataFolderReason::ZeltoHome:
            return "ZELTO_HOME names it";
        case DataFolderReason::WorkingDirectory:
            return "the current directory";
        case DataFolderReason::XdgConfigHome:
            return "$XDG_CONFIG_HOME/zelto: ZELTO_HOME is not set";
        case DataFolderReason::DotConfig:
            break;
    }
    return "~/.config/zelto: neither ZELTO_HOME nor XDG_CONFIG_HOME is set";
}

// Whether the folder is there to hold files; says why not in the report when it is not.
bool checkFolder(Report& report, const DataFolder& folder) {
    const std::string path = shown(folderPath(folder));
    std::string value = path + " (" + std::string(reasonFor(folder.reason));
    if (folder.reason != DataFolderReason::WorkingDirectory && folder.directory.isNone()) {
        value += folder.openError == ENOENT ? "; it does not exist" : "; it cannot be opened";
        report.fix("create " + path + " and put EDITOR.ZL, SIGNTURE.ZL and TAGLINES.ZL in it");
        report.line("Data folder:", value + ")");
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

// Opens the data file as a run would; tells whether it is open. A missing file is named in the
// fixes only when its folder is there.
bool openDataFile(Report& report, const DataFile& file, bool folderThere) {
    ResolvedName resolved;
    auto unresolved =
        failureOf([&] { resolved = resolveFileName(file.name, NameBase::DataFolder); });
    if (unresolved) {
        report.line(file.label, "missing (" + std::string(unresolved->text()) + ")");
        report.fix("change to a directory that exists");
        return false;
    }
    if (!resolved.exists) {
        report.line(file.label, "missing");
        if (folderThere) {
            report.fix("put " + std::string(file.name) + ", " + std::string(file.content) +
                       ", in " + shown(folderPath(dataFolder())));
        }
        return false;
    }
    const std::string path = shown(resolved.hostPath);
    auto failure =
        failureOf([&] { TextInputFile::open(file.name, file.channel, NameBase::DataFolder); });
    if (failure) {
        report.line(file.label, path + " (" + std::string(failure->text()) + ")");
        report.fix("make " + path + " a file you can read");
        return false;
    }
    report.line(file.label, path);
    return true;
}

// The path of a data file that has been opened.
std::string dataFilePath(std::string_view name) {
    return shown(resolveFileName(name, NameBase::DataFolder).hostPath);
}

void checkEditorCommand(Report& report, bool editorFileOpen) {
    if (!editorFileOpen) {
        report.line("Editor command:", "none");
        return;
    }
    Text command;
    auto failure = failureOf([&] { command = TextInputFile::readField(kEditorChannel); });
    TextInputFile::close(kEditorChannel);
    if (failure) {
        report.line("Editor command:", "none (" + std::string(failure->text()) + ")");
        report.fix("write your editor command on the first line of " +
                   dataFilePath(kEditorFileName));
        return;
    }
    report.line("Editor command:", command.empty() ? "(empty)" : shown(command));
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

// The lines a pick would count.
void checkTaglineCount(Report& report, bool taglineFileOpen) {
    if (!taglineFileOpen) {
        report.line("Taglines:", "none");
        return;
    }
    std::uint64_t count = 0;
    auto failure = failureOf([&] {
        for (; !TextInputFile::atEnd(kTaglineChannel); ++count) {
            TextInputFile::skipLine(kTaglineChannel);
        }
    });
    TextInputFile::close(kTaglineChannel);
    if (failure) {
        report.line("Taglines:", "none (" + std::string(failure->text()) + ")");
        report.fix("make " + dataFilePath(kTaglineFileName) + " a file you can read");
        return;
    }
    report.line("Taglines:", std::to_string(count));
}

// The text form in use and why; a ZELTO_TEXT that names no form keeps a run from starting.
void checkTextForm(Report& report) {
    if (chooseHostTextForm()) {
        report.line("Text form:", describeTextForm());
        return;
    }
    report.line("Text form:", kUnknownTextFormText);
    report.fix("set ZELTO_TEXT to dos or unix, or unset it");
}

}  // namespace

int checkRun() {
    Report report;
    chooseDataFolder();
    const bool folderThere = checkFolder(report, dataFolder());
    const bool editorOpen = openDataFile(
        report, {kEditorFileName, "Editor file:", "holding your editor command", kEditorChannel},
        folderThere);
    if (openDataFile(report,
                     {kSignatureFileName, "Signature file:",
                      "holding your signature (it may be empty)", kSignatureChannel},
                     folderThere)) {
        TextInputFile::close(kSignatureChannel);
    }
    const bool taglinesOpen = openDataFile(
        report, {kTaglineFileName, "Tagline file:", "one tagline per line", kTaglineChannel},
        folderThere);
    checkEditorCommand(report, editorOpen);
    checkInterpreter(report);
    checkTextForm(report);
    checkTaglineCount(report, taglinesOpen);
    if (report.fixes.empty()) {
        report.text += "A run can start.\n";
    } else {
        report.text += "A run cannot start. To fix:\n";
        for (const std::string& fix : report.fixes) report.text += "  " + fix + "\n";
    }
    platform::writeStandardOutput(report.text);
    return report.fixes.empty() ? 0 : 1;
}

}  // namespace zelto
