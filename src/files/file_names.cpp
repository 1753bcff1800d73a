#include "files/file_names.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "platform/directory.h"

namespace zelto {
namespace {

constexpr char kHostDrive = 'C';

// On DOS the whole resolved path was limited to 129 characters. Here the working directory is
// the host's, of any length, so the limit counts only what the name itself brings: the drive
// and every part the name contributes after "." and ".." are applied. An absolute name is
// counted whole; a relative one never fails because of where it is resolved.
constexpr std::size_t kMostNameLength = 129;

struct Part {
    std::string typed;  // as the name gave it; empty for a part of the working directory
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

// Every part of a name names a directory but the last, which names the entry itself.
enum class PartRole { Directory, Last };

PartRole roleAt(std::size_t index, std::size_t partCount) {
    return index + 1 == partCount ? PartRole::Last : PartRole::Directory;
}

// The refusals that hold for a part whatever the host directory holds.
void checkTypedPart(const std::string& part, PartRole role) {
    if (part == "." || part == "..") return;
    if (part.front() == '.') failBadName();
    if (std::count(part.begin(), part.end(), '.') > 1) failBadName();
    if (role == PartRole::Last && part.find_first_of("*?") != std::string::npos) failBadName();
}

void dropTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The eight-plus-three form of a part, letters as typed. A ninth character before any dot
// starts the extension, so a dot of the part's own after it is a second dot. Trailing blanks
// of either half go, as a DOS directory entry pads both halves with blanks.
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

std::string joinHostPath(const std::string& directory, const std::string& name) {
    return directory == "/" ? directory + name : directory + "/" + name;
}

// The entry that the name stands for, letter case ignored: the one spelled exactly so wins,
// else the first in byte order. A directory part only matches directories.
std::optional<std::string> findEntry(const std::string& directory, const std::string& name,
                                     PartRole role) {
    const bool wantDirectory = role == PartRole::Directory;
    const auto entries = platform::directoryEntries(directory);
    if (!entries) {
        // A directory that may be passed through but not listed: only the exact spelling.
        auto kind = platform::entryKind(joinHostPath(directory, name));
        if (kind == platform::EntryKind::Missing) return std::nullopt;
        if (wantDirectory && kind != platform::EntryKind::Directory) return std::nullopt;
        return name;
    }
    std::optional<std::string> found;
    for (const auto& entry : *entries) {
        if (wantDirectory && !entry.isDirectory) continue;
        if (entry.name == name) return entry.name;
        if (!found && equalIgnoringCase(entry.name, name)) found = entry.name;
    }
    return found;
}

struct Resolver {
    char drive = kHostDrive;
    std::vector<Part> parts;
    bool pathMissing = false;
    bool exists = true;
};

void takeWorkingDirectory(Resolver& resolver) {
    const auto directory = platform::workingDirectory();
    if (resolver.drive != kHostDrive || !directory) fail(FailureNumber::DeviceUnavailable);
    for (const auto& segment : splitWhere(*directory, isHostSeparator)) {
        if (segment.empty()) continue;
        resolver.parts.push_back(Part{"", upperCase(segment), segment, false});
    }
}

void takeNameParts(Resolver& resolver, std::string_view rest) {
    for (char c : rest) {
        if (isRefusedCharacter(c)) failBadName();
    }
    const auto segments = splitAtSeparators(rest);
    if (segments.back().empty()) failBadName();
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const std::string& segment = segments[index];
        if (segment.empty() || segment == ".") continue;
        checkTypedPart(segment, roleAt(index, segments.size()));
        if (segment == "..") {
            if (resolver.parts.empty()) failBadName();
            resolver.parts.pop_back();
            continue;
        }
        resolver.parts.push_back(Part{segment, "", "", true});
    }
}

// Finds the host entry of a part the name brought in the host directory, when that is known:
// as typed, else in its eight-plus-three form. Sets the part's DOS form and host name; tells
// whether an entry was found.
bool lookUpPart(Part& part, const std::optional<std::string>& directory, PartRole role) {
    if (directory) {
        if (auto found = findEntry(*directory, part.typed, role)) {
            part.dos = upperCase(part.typed);
            part.host = *found;
            return true;
        }
    }
    const std::string folded = foldedPart(part.typed);
    part.dos = upperCase(folded);
    part.host = folded;
    if (!directory) return false;
    auto found = findEntry(*directory, folded, role);
    if (found) part.host = *found;
    return found.has_value();
}

// A missing directory part does not stop the walk at once: the parts after it are still
// folded, so that their refusals come before "Path not found".
void lookUpNameParts(Resolver& resolver) {
    // The host directory that holds the next part; none on another drive or below a missing part.
    std::optional<std::string> directory;
    if (resolver.drive == kHostDrive) directory = "/";
    for (std::size_t index = 0; index < resolver.parts.size(); ++index) {
        Part& part = resolver.parts[index];
        const PartRole role = roleAt(index, resolver.parts.size());
        if (part.fromName && !lookUpPart(part, directory, role)) {
            if (role == PartRole::Last) {
                resolver.exists = false;
            } else {
                resolver.pathMissing = true;
                directory.reset();
            }
        }
        if (directory) directory = joinHostPath(*directory, part.host);
    }
}

std::size_t nameLength(const Resolver& resolver) {
    std::size_t length = 2;
    for (const auto& part : resolver.parts) {
        if (part.fromName) length += 1 + part.dos.size();
    }
    return resolver.parts.empty() ? length + 1 : length;
}

ResolvedName resolvedFrom(const Resolver& resolver) {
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
    return resolved;
}

}  // namespace

ResolvedName resolveFileName(std::string_view typedName) {
    if (DeviceName device = deviceNamed(typedName); device != DeviceName::None) {
        ResolvedName resolved;
        resolved.dosName = upperCase(typedName.substr(0, 5));
        resolved.device = device;
        return resolved;
    }
    Resolver resolver;
    std::string_view rest = typedName;
    if (rest.size() >= 2 && isLetter(rest[0]) && rest[1] == ':') {
        resolver.drive = upperLetter(rest[0]);
        rest.remove_prefix(2);
    }
    const bool absolute = !rest.empty() && isSeparator(rest.front());
    if (!absolute) takeWorkingDirectory(resolver);
    takeNameParts(resolver, absolute ? rest.substr(1) : rest);
    lookUpNameParts(resolver);
    if (nameLength(resolver) > kMostNameLength) failBadName();
    if (resolver.drive != kHostDrive) fail(FailureNumber::DeviceUnavailable);
    if (resolver.pathMissing) fail(FailureNumber::PathNotFound);
    return resolvedFrom(resolver);
}

}  // namespace zelto
