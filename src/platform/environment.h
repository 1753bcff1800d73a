#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelto::platform {

// The process environment as "NAME=value" entries, in their order.
std::vector<std::string> environmentEntries();

// The value of an environment variable that is set and not empty.
std::optional<std::string> environmentValue(const char* name);

// The user's home directory: HOME when it is set and not empty, else the one the password
// database gives for the user; nothing when neither says.
std::optional<std::string> homeDirectory();

// The number an environment variable holds, or the fallback when it is unset or not a number.
int environmentNumber(const char* name, int fallback);

}  // namespace zelto::platform
