// The commands that work on the tagline file beside the run: `zelto --add TEXT...` appends a
// tagline, `zelto --collect [FILE...]` takes the taglines of the stamps in mail and news, and
// `zelto --pick` prints the tagline a run started now would offer first. Each prints one line
// of result per action, failures on standard error, and never runs the editor or touches a
// message.
#pragma once

#include <optional>

namespace zelto {

// The exit status of the command that the first argument names (0 when it did what was asked,
// else 1); nothing when the first argument names none of them.
std::optional<int> runTaglineCommand(int argumentCount, const char* const* arguments);
// Whether the first argument names one of them.
bool isTaglineCommand(int argumentCount, const char* const* arguments);

}  // namespace zelto
