#include "files/data_folder.h"

#include <cerrno>
#include <utility>

#include "platform/environment.h"

namespace zelto {
namespace {

// The folder's path when the name is relative: the working directory's path and the name; when
// the working directory's path cannot be read (it has been removed), the path the host tells for
// the folder held open, so that its files still get whole DOS names.
std::string absolutePath(const std::string& path, const platform::HeldDirectory& directory) {
    if (path.starts_with('/')) return path;
    auto working = platform::workingDirectory();
    if (!working) return platform::heldDirectoryPath(directory).value_or(path);
    if (path == ".") return *working;
    return *working == "/" ? "/" + path : *working + "/" + path;
}

// A folder that a variable names; its name reaches the host as it stands, relative to the
// working directory when it is not absolute.
DataFolder folderAt(DataFolderReason reason, const std::string& path) {
    int openError = 0;
    platform::HeldDirectory directory =
        platform::openDirectory(platform::HeldDirectory::working(), path, &openError);
    std::string folderPath = absolutePath(path, directory);
    return DataFolder(reason, std::move(folderPath), std::move(directory), openError);
}

}  // namespace

DataFolder::DataFolder(DataFolderReason why, std::string fullPath, platform::HeldDirectory held,
                       int error)
    : reason(why), path(std::move(fullPath)), directory(std::move(held)), openError(error) {}

DataFolder chooseDataFolder() {
    if (auto zeltoHome = platform::environmentValue("ZELTO_HOME")) {
        return dataFolderAt(*zeltoHome);
    }
    if (auto config = platform::environmentValue("XDG_CONFIG_HOME");
        config && config->starts_with('/')) {
        return folderAt(DataFolderReason::XdgConfigHome, *config + "/zelto");
    }
    if (auto userHome = platform::homeDirectory()) {
        return folderAt(DataFolderReason::DotConfig, *userHome + "/.config/zelto");
    }
    // No home to look in: the folder is missing.
    return DataFolder(DataFolderReason::DotConfig, "~/.config/zelto", {}, ENOENT);
}

DataFolder dataFolderAt(const std::string& path) {
    return folderAt(DataFolderReason::ZeltoHome, path);
}

}  // namespace zelto
