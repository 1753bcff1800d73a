// Standard output of a command (help, version, check, the tagline commands). Unlike a run's
// output, every write and the close are checked, as any Unix filter checks them: output that
// did not arrive must not pass for success.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelto::platform {

// Writes the bytes to standard output. After a failure nothing more is written; the failure is
// kept for closeCommandOutput. A closed pipe ends the process (SIGPIPE keeps its default action
// in a command), as it ends any filter.
void writeCommandOutput(std::string_view bytes);
// Closes standard output: the reason of the first failure of a write or of the close (the
// system's text, "No space left on device"), nothing when everything went out.
std::optional<std::string> closeCommandOutput();

}  // namespace zelto::platform
