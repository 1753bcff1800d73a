#include "support/command_output.h"

#include <filesystem>

namespace zelto::testing {

CommandRun runCommand(const RunOptions& options) {
    const std::string directory = makeTemporaryDirectory();
    const std::string errors = directory + "/errors";
    RunOptions redirected = options;
    // The shell gives the program its arguments unchanged and only moves standard error.
    std::vector<std::string> prefix = {"sh", "-c", "exec \"$@\" 2>'" + errors + "'", "sh"};
    prefix.insert(prefix.end(), options.prefix.begin(), options.prefix.end());
    redirected.prefix = prefix;
    const PipedRun run = runPiped(redirected);
    CommandRun result{run.output, readFile(errors), run.exitStatus};
    std::filesystem::remove_all(directory);
    return result;
}

}  // namespace zelto::testing
