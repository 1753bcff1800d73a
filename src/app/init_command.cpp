#include "app/init_command.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_check.h"
#include "app/shown_text.h"
#include "base/failure.h"
#include "files/data_folder.h"
#include "files/file_names.h"
#include "platform/command_output.h"
#include "platform/directory.h"
#include "platform/file_services.h"
#include "platform/new_files.h"
#include "platform/terminal.h"

namespace zelto {
namespace {

constexpr std::string_view kExampleNames[] = {kEditorFileName, kSignatureFileName,
                                              kTaglineFileName};
// More than any example needs: a bound, so that a wrong file in their place (a device, a huge
// file) cannot hold the command up.
constexpr std::size_t kLargestExample = 1 << 20;

struct InitReport {
    std::string text;
    bool failed = false;

    void line(const std::string& what) { text += what + "\n"; }
    void problem(const std::string& what, std::string_view reason) {
        platform::writeStandardError("zelto: " + what + ": " + std::string(reason) + "\n");
        failed = true;
    }
    void problem(const std::string& what, int error) {
        problem(what, platform::errorDescription(error));
    }
};

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return slash == 0 ? "/" : "";
    return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    return platform::entryKind(platform::HeldDirectory::root(), path) ==
           platform::EntryKind::Directory;
}

// Reads a whole example file; the host's error, 0 for none.
int readExample(const std::string& path, std::string& bytes) {
    const platform::OpenResult opened = platform::openForReading(path);
    if (opened.descriptor < 0) return opened.error;
    char buffer[8192];
    int error = 0;
    for (;;) {
        const platform::TransferResult read =
            platform::readFile(opened.descriptor, buffer, sizeof buffer);
        if (read.error != 0 || read.count == 0) {
            error = read.error;
            break;
        }
        bytes.append(buffer, read.count);
        if (bytes.size() > kLargestExample) {
            error = EFBIG;
            break;
        }
    }
    platform::closeFile(opened.descriptor);
    return error;
}

// Makes the folder and each missing folder above it, top down, as `mkdir -p` does.
bool makeFolder(InitReport& report, const std::string& path) {
    const std::string parent = parentOf(path);
    if (!parent.empty() && !isDirectory(parent) && !makeFolder(report, parent)) return false;
    int error = 0;
    platform::HeldDirectory holder = platform::openDirectory(platform::HeldDirectory::root(),
                                                             parent.empty() ? "/" : parent, &error);
    if (holder.isNone()) {
        report.problem("cannot open the folder " + shown(parent), error);
        return false;
    }
    error = platform::makeDirectory(holder, path.substr(path.rfind('/') + 1));
    // A name taken by what is no folder (a link to a missing one, say) cannot hold the files.
    if (error == EEXIST && !isDirectory(path)) {
        report.problem("cannot create the folder " + shown(path), error);
        return false;
    }
    if (error != 0 && error != EEXIST) {
        report.problem("cannot create the folder " + shown(path), error);
        return false;
    }
    if (error == 0) report.line("Created the folder " + shown(path));
    return true;
}

// The folder a run would choose, made when it is missing; none when it cannot be.
bool folderReady(InitReport& report, const DataFolder& folder) {
    if (!folder.directory.isNone()) return true;
    if (!folder.path.starts_with('/')) {
        report.problem("cannot find the home folder for " + shown(folder.path), ENOENT);
        return false;
    }
    if (folder.openError != ENOENT) {
        report.problem("cannot open the data folder " + shown(folder.path), folder.openError);
        return false;
    }
    return makeFolder(report, folder.path);
}

// Copies one example in unless the folder holds a file of its name in any letter case.
void copyExample(InitReport& report, const DataFolder& folder, std::string_view name,
                 const std::string& examples) {
    ResolvedName target;
    try {
        target = resolveFileName(name, folder);
    } catch (const RunFailure& failure) {
        report.problem("cannot look in " + shown(folder.path), failure.text());
        return;
    }
    if (target.exists) {
        report.line("Kept " + shown(target.hostPath) + ", which is there already");
        return;
    }
    const std::string source = examples + "/" + std::string(name);
    std::string bytes;
    if (int error = readExample(source, bytes); error != 0) {
        report.problem("cannot read the example " + shown(source), error);
        return;
    }
    const int error = platform::placeNewFile(target.directory, target.entry, bytes);
    if (error == EEXIST) {
        report.line("Kept " + shown(target.hostPath) + ", which is there already");
    } else if (error != 0) {
        report.problem("cannot create " + shown(target.hostPath), error);
    } else {
        report.line("Copied " + shown(source) + " to " + shown(target.hostPath));
    }
}

}  // namespace

std::string examplesFolder() {
    if (auto program = platform::ownProgramPath()) {
        const std::string binary = parentOf(*program);
        const std::string prefix = parentOf(binary);
        if (!prefix.empty()) {
            const std::string below =
                (prefix == "/" ? "" : prefix) + "/" + ZELTO_EXAMPLES_BELOW_PREFIX;
            if (isDirectory(below)) return below;
        }
        if (binary == ZELTO_BUILD_DIRECTORY) return ZELTO_BUILD_EXAMPLES;
    }
    return ZELTO_EXAMPLES_DIRECTORY;
}

int initDataFolder() {
    InitReport report;
    if (!folderReady(report, chooseDataFolder())) {
        platform::writeCommandOutput(report.text);
        return 1;
    }
    // Chosen again, now that it is there, to be held open for the copies.
    const DataFolder folder = chooseDataFolder();
    const std::string examples = examplesFolder();
    for (std::string_view name : kExampleNames) copyExample(report, folder, name, examples);
    platform::writeCommandOutput(report.text);
    if (!report.text.empty()) platform::writeCommandOutput("\n");
    const int checked = checkRun();
    return report.failed ? 1 : checked;
}

}  // namespace zelto
