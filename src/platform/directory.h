// The host file system as name resolution sees it: the working directory, the entries of a
// directory and what kind of entry a path names.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelto::platform {

// The absolute path of the working directory; nothing when the host cannot report it.
std::optional<std::string> workingDirectory();

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;  // symbolic links count as what they point to
};

// The entries of a directory, without "." and "..", in byte order of their names; nothing
// when the directory cannot be read (missing, not a directory, no permission to list).
std::optional<std::vector<DirectoryEntry>> directoryEntries(const std::string& path);

enum class EntryKind { Missing, File, Directory };

// What the path names, following symbolic links.
EntryKind entryKind(const std::string& path);

}  // namespace zelto::platform
