// Running a zelto command piped (see zelto_process.h) with its standard error kept apart.
#pragma once

#include <string>

#include "support/zelto_process.h"

namespace zelto::testing {

struct CommandRun {
    std::string output;  // standard output
    std::string errors;  // standard error
    int exitStatus = 0;
};

// Runs zelto as runPiped does, its standard error going to a file that is read afterwards.
CommandRun runCommand(const RunOptions& options);

}  // namespace zelto::testing
