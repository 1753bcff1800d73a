#pragma once

#include <string>
#include <vector>

namespace zelto::platform {

// The process environment as "NAME=value" entries, in their order.
std::vector<std::string> environmentEntries();

// The number an environment variable holds, or the fallback when it is unset or not a number.
int environmentNumber(const char* name, int fallback);

}  // namespace zelto::platform
