/*
 * Builds the environment that preloads one of two hold libraries into zelto, then talks to the
 * held process through two marker files in a shared directory. The test starts the run with
 * environment(), waits for held() and then calls release().
 */
#include "support/process_hold.h"

#include <cstdlib>
#include <filesystem>

#include "support/zelto_process.h"

namespace zelto::testing {

ProcessHold::ProcessHold(Point point, std::string directory)
    : point_(point), directory_(std::move(directory)) {}

std::vector<std::string> ProcessHold::environment() const {
    const char* library =
        point_ == Point::AtExit ? ZELTO_HOLD_AT_EXIT_LIBRARY : ZELTO_HOLD_IN_PAUSE_LIBRARY;
    // A sanitized zelto would refuse a preload ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Inherited options follow after a colon: detect_leaks=0 gives
    // verify_asan_link_order=0:detect_leaks=0.
    return {std::string("LD_PRELOAD=") + library, "ZELTO_TEST_HOLD_DIRECTORY=" + directory_,
            std::string("ASAN_OPTIONS=verify_asan_link_order=0") +
                (asan != nullptr ? std::string(":") + asan : "")};
}

bool ProcessHold::held() const {
    return std::filesystem::exists(directory_ + "/held");
}

void ProcessHold::release() const {
    // The file's existence is the message, so it stays empty.
    writeFile(directory_ + "/go", "");
}

}  // namespace zelto::testing
