#include "files/file_names.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "base/failure.h"

namespace zelto {
namespace {

constexpr char kHostDrive = 'C';

// On DOS the whole resolved path was limited to 129 characters. Here the folder a relative
// name is taken in is the host's, of any length, so the limit counts only what the name itself
// brings: the drive and every part the name contributes after "." and ".." are applied. An absolute
// name is counted whole; a relative one never fails because of where it is resolved.
constexpr std::size_t kMostNameLength = 129;

struct Part {
    std::string typed;  // as the name gave it; empty for a part of the base directory
    std::string dos;    // as it shows in the DOS name, in capitals
    std::string host;   // the host entry, or the name under which to create it
    bool fromName = false;
};

struct DeviceEntry {
    std::string_view name;
    DeviceName device;
};

constexpr std::array kDevices{
    DeviceEntry{"KYBD", DeviceName::Kybd}, DeviceEntry{"SCRN", DeviceName::Scrn},
    DeviceEntry{"CONS", DeviceName::Cons}, DeviceEntry{"COM1", DeviceName::Com1},
    DeviceEntry{"COM2", DeviceName::Com2}, DeviceEntry{"LPT1", DeviceName::Lpt1},
    DeviceEntry{"LPT2", DeviceName::Lpt2}, DeviceEntry{"LPT3", DeviceName::Lpt3},
    DeviceEntry{"PIPE", DeviceName::Pipe},
};

[[noreturn]] void failBadName() {
    fail(FailureNumber::BadFileName);
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upperLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

Text upperCase(std::string_view text) {
    Text result(text);
    std::transform(result.begin(), result.end(), result.begin(), upperLetter);
    return result;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperLetter(x) == upperLetter(y);
           });
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isRefusedCharacter(char c) {
    constexpr std::string_view kRefused = "\"+,:;<=>[]|";
    return static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos;
}

DeviceName deviceNamed(std::string_view name) {
    if (name.size() < 5 || name[4] != ':') return DeviceName::None;
    for (const auto& entry : kDevices) {
        if (equalIgnoringCase(name.substr(0, 4), entry.name)) return entry.device;
    }
    return DeviceName::None;
}

std::vector<std::string> splitWhere(std::string_view text, bool (*separates)(char)) {
    std::vector<std::string> segments(1);
    for (char c : text) {
        if (separates(c)) {
            segments.emplace_back();
        } else {
            segments.back() += c;
        }
    }
    return segments;
}

std::vector<std::string> splitAtSeparators(std::string_view text) {
    return splitWhere(text, isSeparator);
}

// The host separates its directories with slashes only; a backslash is part of a name there.
bool isHostSeparator(char c) {
    return c == '/';
}

void dropTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The eight-plus-three form of a part, letters as typed. A ninth character before any dot
// starts the extension, so a dot of the part's own after it is a second dot. Trailing blanks
// of either half go, as a DOS directory entry pads both halves with blanks. A part that
// begins with a dot or holds a second dot has no such form.
std::string foldedPart(const std::string& typed) {
    std::string base;
    std::string extension;
    bool inExtension = false;
    for (char c : typed) {
        if (c == '.') {
            if (inExtension) failBadName();
            inExtension = true;
        } else if (!inExtension && base.size() < 8) {
            base += c;
        } else if (!inExtension) {
            inExtension = true;
            extension += c;
        } else if (extension.size() < 3) {
            extension += c;
        }
    }
    dropTrailingBlanks(base);
    dropTrailingBlanks(extension);
    if (base.empty()) failBadName();
    return extension.empty() ? base : base + "." + extension;
}

enum class EntryWanted { Any, Directory };

bool isWanted(platform::EntryKind kind, EntryWanted wanted) {
    if (kind == platform::EntryKind::Missing) return false;
    return wanted == EntryWanted::Any || kind == platform::EntryKind::Directory;
}

// The names a directory lists, read at most once for the lookups of one part.
struct Listing {
    bool read = false;
    std::vector<std::string> names;  // empty, too, when the directory cannot be listed
};

// An exact spelling wins whatever else the directory holds, so it is looked up on its own
// first; only a name not spelled as the host holds it costs a listing of the directory.
std::optional<std::string> findInDirectory(const platform::HeldDirectory& directory,
                                           const std::string& name, EntryWanted wanted,
                                           Listing& listing) {
    if (isWanted(platform::entryKind(directory, name), wanted)) return name;
    if (!listing.read) {
        listing.names = platform::directoryNames(directory).value_or(std::vector<std::string>{});
        listing.read = true;
    }
    std::vector<std::string> matches;
    for (const std::string& entry : listing.names) {
        if (entry != name && equalIgnoringCase(entry, name)) matches.push_back(entry);
    }
    std::sort(matches.begin(), matches.end());
    for (const std::string& entry : matches) {
        if (isWanted(platform::entryKind(directory, entry), wanted)) return entry;
    }
    return std::nullopt;
}

// The parts of the name, after the parts of the directory it is taken in (none for an
// absolute name), with how many of those the name's ".." parts left.
struct Resolver {
    char drive = kHostDrive;
    // Where a relative name is taken: the data folder (never null once resolving begins).
    const DataFolder* folder = nullptr;
    bool absolute = false;
    std::vector<Part> parts;
    std::size_t baseParts = 0;
    bool pathMissing = false;
    bool exists = true;
    int lookUpError = 0;
    platform::HeldDirectory directory;
    std::string entry;
};

void takeBaseDirectory(Resolver& resolver) {
    if (resolver.drive != kHostDrive) fail(FailureNumber::DeviceUnavailable);
    for (const auto& segment : splitWhere(resolver.folder->path, isHostSeparator)) {
        if (segment.empty() || segment == ".") continue;
        resolver.parts.push_back(Part{"", upperCase(segment), segment, false});
    }
    resolver.baseParts = resolver.parts.size();
}

// The refusals that hold for a part whatever the host directory holds; those that only DOS
// spelling needs come with the folding.
void takeNameParts(Resolver& resolver, std::string_view rest) {
    for (char c : rest) {
        if (isRefusedCharacter(c)) failBadName();
    }
    const auto segments = splitAtSeparators(rest);
    if (segments.back().empty()) failBadName();
    if (segments.back().find_first_of("*?") != std::string::npos) failBadName();
    for (const std::string& segment : segments) {
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (resolver.parts.empty()) failBadName();
            resolver.parts.pop_back();
            continue;
        }
        resolver.parts.push_back(Part{segment, "", "", true});
    }
}

// The directory the walk through the name's parts starts in: the base directory, raised by
// as many levels as the name's ".." parts took off it.
platform::HeldDirectory startDirectory(const Resolver& resolver, std::size_t keptBaseParts) {
    if (resolver.absolute) return platform::HeldDirectory::root();
    // The folder itself is held as it is: entering it again would need leave to search it, and
    // a folder that may not be searched must still be told apart from a missing one.
    if (keptBaseParts == resolver.baseParts) return resolver.folder->directory.duplicate();
    platform::HeldDirectory directory = platform::openDirectory(resolver.folder->directory, ".");
    for (std::size_t level = keptBaseParts; level < resolver.baseParts; ++level) {
        directory = platform::openDirectory(directory, "..");
    }
    return directory;
}

// Finds the host entry of a part the name brought: as typed, else in its eight-plus-three
// form. Sets the part's DOS form and host name; tells whether an entry was found.
bool lookUpPart(Part& part, const platform::HeldDirectory& directory, EntryWanted wanted) {
    Listing listing;
    if (!directory.isNone()) {
        if (auto found = findInDirectory(directory, part.typed, wanted, listing)) {
            part.dos = upperCase(part.typed);
            part.host = *found;
            return true;
        }
    }
    const std::string folded = foldedPart(part.typed);
    part.dos = upperCase(folded);
    part.host = folded;
    if (directory.isNone()) return false;
    auto found = findInDirectory(directory, folded, wanted, listing);
    if (found) part.host = *found;
    return found.has_value();
}

// Why the last part was not found: missing, or the host would not let it be looked for. With
// no directory to look in, the data folder could not be opened (a missing folder has no files).
int lookUpError(const Resolver& resolver, const platform::HeldDirectory& directory,
                const Part& part) {
    if (!directory.isNone()) {
        const int error = platform::entryLookUpError(directory, part.host);
        return error != 0 ? error : ENOENT;
    }
    if (!resolver.absolute && resolver.folder->directory.isNone() &&
        resolver.folder->openError != 0) {
        return resolver.folder->openError;
    }
    return ENOENT;
}

std::size_t firstNamePart(const Resolver& resolver) {
    std::size_t first = 0;
    while (first < resolver.parts.size() && !resolver.parts[first].fromName) ++first;
    return first;
}

// The walk through the directories the name brings, each entered relative to the one before.
// A missing directory part does not stop it at once: the parts after it are still folded, so
// that their refusals come before "Path not found".
void lookUpNameParts(Resolver& resolver) {
    const std::size_t first = firstNamePart(resolver);
    if (first == resolver.parts.size()) {
        // The name ends in a directory of the base: its entry in its parent.
        if (first == 0) {
            resolver.directory = startDirectory(resolver, 0);
            resolver.entry = ".";
        } else {
            resolver.directory = startDirectory(resolver, first - 1);
            resolver.entry = resolver.parts[first - 1].host;
        }
        return;
    }
    platform::HeldDirectory directory;
    if (resolver.drive == kHostDrive) directory = startDirectory(resolver, first);
    for (std::size_t index = first; index < resolver.parts.size(); ++index) {
        Part& part = resolver.parts[index];
        if (index + 1 == resolver.parts.size()) {
            resolver.exists = lookUpPart(part, directory, EntryWanted::Any);
            if (!resolver.exists) resolver.lookUpError = lookUpError(resolver, directory, part);
            resolver.directory = std::move(directory);
            resolver.entry = part.host;
            return;
        }
        if (lookUpPart(part, directory, EntryWanted::Directory)) {
            directory = platform::openDirectory(directory, part.host);
        } else {
            directory = platform::HeldDirectory{};
        }
        if (directory.isNone()) resolver.pathMissing = true;
    }
}

std::size_t nameLength(const Resolver& resolver) {
    std::size_t length = 2;
    for (const auto& part : resolver.parts) {
        if (part.fromName) length += 1 + part.dos.size();
    }
    return resolver.parts.empty() ? length + 1 : length;
}

ResolvedName resolvedFrom(Resolver& resolver) {
    ResolvedName resolved;
    resolved.dosName.assign(1, resolver.drive);
    resolved.dosName += ':';
    for (const auto& part : resolver.parts) {
        resolved.dosName += '\\';
        resolved.dosName += part.dos;
        resolved.hostPath += '/';
        resolved.hostPath += part.host;
    }
    if (resolver.parts.empty()) {
        resolved.dosName += '\\';
        resolved.hostPath.assign(1, '/');
    }
    resolved.exists = resolver.exists;
    resolved.lookUpError = resolver.lookUpError;
    resolved.directory = std::move(resolver.directory);
    resolved.entry = std::move(resolver.entry);
    return resolved;
}

ResolvedName resolveIn(std::string_view typedName, const DataFolder* folder) {
    if (DeviceName device = deviceNamed(typedName); device != DeviceName::None) {
        ResolvedName resolved;
        resolved.dosName = upperCase(typedName.substr(0, 5));
        resolved.device = device;
        return resolved;
    }
    Resolver resolver;
    resolver.folder = folder;
    std::string_view rest = typedName;
    if (rest.size() >= 2 && isLetter(rest[0]) && rest[1] == ':') {
        resolver.drive = upperLetter(rest[0]);
        rest.remove_prefix(2);
    }
    resolver.absolute = !rest.empty() && isSeparator(rest.front());
    if (!resolver.absolute) takeBaseDirectory(resolver);
    takeNameParts(resolver, resolver.absolute ? rest.substr(1) : rest);
    lookUpNameParts(resolver);
    if (nameLength(resolver) > kMostNameLength) failBadName();
    if (resolver.drive != kHostDrive) fail(FailureNumber::DeviceUnavailable);
    if (resolver.pathMissing) fail(FailureNumber::PathNotFound);
    return resolvedFrom(resolver);
}

}  // namespace

ResolvedName resolveFileName(std::string_view typedName, const DataFolder& folder) {
    return resolveIn(typedName, &folder);
}

}  // namespace zelto
