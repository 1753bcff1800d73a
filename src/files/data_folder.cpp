#include "files/data_folder.h"

#include <cerrno>

#include "platform/environment.h"

namespace zelto {
namespace {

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

DataFolder chooseDataFolder() {
    if (auto zeltoHome = platform::environmentValue("ZELTO_HOME")) {
        return folderAt(DataFolderReason::ZeltoHome, *zeltoHome);
    }
    if (auto config = platform::environmentValue("XDG_CONFIG_HOME");
        config && config->starts_with('/')) {
        return folderAt(DataFolderReason::XdgConfigHome, *config + "/zelto");
    }
    if (auto userHome = platform::homeDirectory()) {
        return folderAt(DataFolderReason::DotConfig, *userHome + "/.config/zelto");
    }
    // No home to look in: the folder is missing.
    return DataFolder{DataFolderReason::DotConfig, "~/.config/zelto", {}, ENOENT};
}

}  // namespace zelto
