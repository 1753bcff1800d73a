/*
 * Reads settings from the process environment, with the password database as second source for the
 * home directory. Empty variables count as unset in the lookups by name.
 */
#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace zelto::platform {

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> homeDirectory() {
    if (auto home = environmentValue("HOME")) return home;
    const passwd* user = ::getpwuid(::getuid());
    if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir == '\0') return std::nullopt;
    return std::string(user->pw_dir);
}

int environmentNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    // The whole text must be a number from 0 to 100000: "12x" stops at the x and gives the
    // fallback, and a number too big for long is clamped by strtol and fails the range test.
    long number = std::strtol(value, &end, 10);
    if (*end != '\0' || number < 0 || number > 100000) return fallback;
    return static_cast<int>(number);
}

}  // namespace zelto::platform
