// Running the built zelto from a test: with no terminal at all (keys piped in), or in a
// pseudo-terminal (see pty_terminal.h). Both use the same options.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zelto::testing {

inline constexpr int kInputPauseMilliseconds = 200;

struct RunOptions {
    std::vector<std::string> arguments;  // after the program name
    std::string directory;               // working directory of the run
    std::string input;                   // bytes on standard input (piped runs)
    // More bytes for a piped run's standard input, each written once the run has read all that
    // came before it and a pause of kInputPauseMilliseconds has passed: bytes that arrive late.
    std::vector<std::string> inputAfterPauses;
    std::vector<std::string> environment;  // extra or replacing NAME=value entries
    std::vector<std::string> unset;        // names removed from the environment
    std::vector<std::string> prefix;       // a wrapper command, e.g. {"faketime", "-f", "..."}
    // Piped runs: a run still going after this long is killed, as a guard against one that
    // never ends (never a check of how fast it is).
    std::optional<std::chrono::milliseconds> timeLimit;
};

struct PipedRun {
    std::string output;  // everything written to standard output
    int exitStatus = 0;  // -1 when a signal ended the process
    bool killedAtTimeLimit = false;
};

// Runs zelto in a new session without a controlling terminal, its standard input fed from
// options.input and its standard output captured. Standard error is left to the test's. The run
// is in the DOS text form (ZELTO_TEXT=dos) unless the options set or unset ZELTO_TEXT.
PipedRun runPiped(const RunOptions& options);

// The argument vector (prefix, the program, its arguments) and environment of a run. The data
// folder is the working directory (ZELTO_HOME=.) unless the options set or unset ZELTO_HOME.
std::vector<std::string> commandOf(const RunOptions& options);
std::vector<std::string> environmentOf(const RunOptions& options);

// A fresh empty directory under the system's temporary directory.
std::string makeTemporaryDirectory();
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace zelto::testing
