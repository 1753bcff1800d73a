#include "files/data_folder.h"

#include <cerrno>

#include "platform/environment.h"

namespace zelto {
namespace {

DataFolder chosenFolder;

std::string absolutePath(const std::string& path) {
    if (path.starts_with('/')) return path;
    auto working = platform::workingDirectory();
    if (!working) return path;
    if (path == ".") return *working;
    return *working == "/" ? "/" + path : *working + "/" + path;
}

// A folder that a variable names; its name reaches the host as it stands, relative to the
// working directory when it is not absolute.
DataFolder folderAt(DataFolderReason reason, const std::string& path) {
    DataFolder folder;
    folder.reason = reason;
    folder.path = absolutePath(path);
    folder.directory =
        platform::openDirectory(platform::HeldDirectory::working(), path, &folder.openError);
    return folder;
}

}  // namespace

void chooseDataFolder() {
    if (auto zeltoHome = platform::environmentValue("ZELTO_HOME")) {
        chosenFolder = folderAt(DataFolderReason::ZeltoHome, *zeltoHome);
    } else if (auto config = platform::environmentValue("XDG_CONFIG_HOME");
               config && config->starts_with('/')) {
        chosenFolder = folderAt(DataFolderReason::XdgConfigHome, *config + "/zelto");
    } else if (auto userHome = platform::homeDirectory()) {
        chosenFolder = folderAt(DataFolderReason::DotConfig, *userHome + "/.config/zelto");
    } else {
        // No home to look in: the folder is missing.
        chosenFolder = DataFolder{DataFolderReason::DotConfig, "~/.config/zelto", {}, ENOENT};
    }
}

const DataFolder& dataFolder() {
    return chosenFolder;
}

}  // namespace zelto
