#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zelto::platform {
namespace {

std::string joinPath(const std::string& directory, const char* name) {
    if (!directory.empty() && directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool isDirectoryEntry(const std::string& directory, const dirent* entry) {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    return entryKind(joinPath(directory, entry->d_name)) == EntryKind::Directory;
}

}  // namespace

std::optional<std::string> workingDirectory() {
    std::string path(256, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

std::optional<std::vector<DirectoryEntry>> directoryEntries(const std::string& path) {
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        entries.push_back({entry->d_name, isDirectoryEntry(path, entry)});
    }
    closedir(directory);
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

EntryKind entryKind(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return EntryKind::Missing;
    return S_ISDIR(status.st_mode) ? EntryKind::Directory : EntryKind::File;
}

}  // namespace zelto::platform
