// The host file system as name resolution sees it: the working directory, directories held
// open so that names are looked up and opened relative to them (no path longer than one name
// ever reaches the host, so a working directory of any length works), the names a directory
// lists, and what kind of entry a name is.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelto::platform {

// The absolute path of the working directory; nothing when the host cannot report it.
std::optional<std::string> workingDirectory();

// A directory that names are taken relative to: the working directory itself, a directory held
// open (closed with the holder), or none.
class HeldDirectory {
  public:
    HeldDirectory() = default;  // none
    ~HeldDirectory();
    HeldDirectory(HeldDirectory&& other) noexcept;
    HeldDirectory& operator=(HeldDirectory&& other) noexcept;
    HeldDirectory(const HeldDirectory&) = delete;
    HeldDirectory& operator=(const HeldDirectory&) = delete;

    static HeldDirectory working();
    static HeldDirectory root();

    bool isNone() const;
    // Another holder of the same directory, which needs no permission on it; none for none.
    HeldDirectory duplicate() const;
    // What the host calls take as the directory of a relative name.
    int descriptor() const { return descriptor_; }

  private:
    explicit HeldDirectory(int descriptor) : descriptor_(descriptor) {}
    friend HeldDirectory openDirectory(const HeldDirectory&, const std::string&, int*);

    int descriptor_ = -1;
};

// The directory the name names relative to another one (a path, or ".." for its parent,
// symbolic links followed). None when the host refuses it; the host's error then goes to
// `error` when one is given.
HeldDirectory openDirectory(const HeldDirectory& from, const std::string& name,
                            int* error = nullptr);

enum class EntryKind { Missing, File, Directory };

// The absolute path of a held directory as the host tells it (symbolic links resolved; for one
// that has been removed, the path it had), for when the working directory's path cannot be
// read; nothing when the host does not tell it.
std::optional<std::string> heldDirectoryPath(const HeldDirectory& directory);

// What the name names in the directory, following symbolic links.
EntryKind entryKind(const HeldDirectory& in, const std::string& name);

// Why the name names no entry in the directory, as the host says it: 0 when it names one,
// ENOENT when there is none (also for no directory), EACCES when the directory may not be
// searched, so that whether it holds the name cannot be told.
int entryLookUpError(const HeldDirectory& in, const std::string& name);

// The names a directory lists, without "." and "..", in no particular order; nothing when it
// cannot be listed (it may still be passed through: then only names looked up whole are found).
std::optional<std::vector<std::string>> directoryNames(const HeldDirectory& directory);

}  // namespace zelto::platform
