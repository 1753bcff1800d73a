#pragma once

#include <string>
#include <vector>

namespace zelto::platform {

// The process environment as "NAME=value" entries, in their order.
std::vector<std::string> environmentEntries();

// The number an environment variable holds, or the fallback when it is unset or not a number.
int environmentNumber(const char* name, int fallback);

// The value of an environment variable; empty when it is unset.
std::string environmentValue(const char* name);

// The character set of the locale that the environment names (LC_ALL, LC_CTYPE, LANG), which
// this takes on for the process: "UTF-8", "ANSI_X3.4-1968" and the like.
std::string localeCharacterSet();

}  // namespace zelto::platform
