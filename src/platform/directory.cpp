/*
 * Starts each lookup from a directory descriptor or the working directory and hands back a new
 * handle, a path, an entry's kind or a listing. One integer in HeldDirectory carries three states:
 * -1 for none, AT_FDCWD for the working directory, or an open descriptor that the object owns.
 * openDirectory makes the owned ones, which serve the lookups or a further openDirectory one step
 * on.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/signals.h"

namespace zelto::platform {

std::optional<std::string> workingDirectory() {
    std::string path(256, '\0');
    // getcwd needs room for the terminating zero too: a path of 300 characters fails with ERANGE
    // at 256 and fits at 512.
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

HeldDirectory::~HeldDirectory() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

HeldDirectory::HeldDirectory(HeldDirectory&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

HeldDirectory& HeldDirectory::operator=(HeldDirectory&& other) noexcept {
    // Moving an object onto itself would otherwise close the descriptor and keep its dead number.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

HeldDirectory HeldDirectory::working() {
    return HeldDirectory(AT_FDCWD);
}

HeldDirectory HeldDirectory::root() {
    return openDirectory(working(), "/");
}

bool HeldDirectory::isNone() const {
    return descriptor_ == -1;
}

HeldDirectory HeldDirectory::duplicate() const {
    // fcntl would refuse both markers, so they are copied as plain values. A failed fcntl gives
    // -1, which is none.
    if (descriptor_ == AT_FDCWD || descriptor_ < 0) return HeldDirectory(descriptor_);
    return HeldDirectory(::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0));
}

HeldDirectory openDirectory(const HeldDirectory& from, const std::string& name, int* error) {
    if (from.isNone()) {
        if (error != nullptr) *error = ENOENT;
        return {};
    }
    for (;;) {
        // O_PATH: a directory that may be passed through but not listed is held all the same.
        int descriptor =
            ::openat(from.descriptor(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) return HeldDirectory(descriptor);
        if (errno != EINTR || terminationPending()) break;
    }
    if (error != nullptr) *error = errno;
    return {};
}

std::optional<std::string> heldDirectoryPath(const HeldDirectory& directory) {
    if (directory.isNone()) return std::nullopt;
    if (directory.descriptor() == AT_FDCWD) return workingDirectory();
    const std::string link = "/proc/self/fd/" + std::to_string(directory.descriptor());
    std::string path(256, '\0');
    ssize_t length = 0;
    // readlink cuts a long path without an error, so a count equal to the buffer size may mean a
    // cut path and is read again with twice the room.
    while ((length = ::readlink(link.c_str(), path.data(), path.size())) ==
           static_cast<ssize_t>(path.size())) {
        path.resize(path.size() * 2);
    }
    if (length <= 0 || path[0] != '/') return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    // The host marks the path of a removed directory, which has no links left.
    constexpr std::string_view kRemovedMark = " (deleted)";
    struct stat status {};
    // A directory still in place may bear a name with this ending, hence the link count. For a
    // removed one, "/tmp/a (deleted)" goes from 16 characters to 6.
    if (::fstat(directory.descriptor(), &status) == 0 && status.st_nlink == 0 &&
        path.ends_with(kRemovedMark)) {
        path.resize(path.size() - kRemovedMark.size());
    }
    return path;
}

EntryKind entryKind(const HeldDirectory& in, const std::string& name) {
    struct stat status {};
    // Any refusal, a lack of search permission included, counts as Missing here; entryLookUpError
    // tells the causes apart.
    if (in.isNone() || ::fstatat(in.descriptor(), name.c_str(), &status, 0) != 0) {
        return EntryKind::Missing;
    }
    return S_ISDIR(status.st_mode) ? EntryKind::Directory : EntryKind::File;
}

int entryLookUpError(const HeldDirectory& in, const std::string& name) {
    struct stat status {};
    if (in.isNone()) return ENOENT;
    return ::fstatat(in.descriptor(), name.c_str(), &status, 0) == 0 ? 0 : errno;
}

std::optional<std::vector<std::string>> directoryNames(const HeldDirectory& directory) {
    if (directory.isNone()) return std::nullopt;
    // A descriptor opened with O_PATH cannot be read, so "." is opened anew through it for
    // listing.
    int listable = ::openat(directory.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listable < 0) return std::nullopt;
    DIR* listing = ::fdopendir(listable);
    // On success the listing owns the descriptor and closedir closes it; after a failure it is
    // still ours to close.
    if (listing == nullptr) {
        ::close(listable);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

}  // namespace zelto::platform
