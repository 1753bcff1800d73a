/*
 * Keeps one scratch directory's path in a static string for an exit handler to delete, and
 * switches the working directory for an object's lifetime.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace zelto::fuzzing {
namespace {

std::string& temporaryDirectory() {
    static std::string directory;
    return directory;
}

void removeTemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(temporaryDirectory(), ignored);
}

}  // namespace

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // abort runs no exit handlers, so a temporary directory stays on disk.
    std::abort();
}

std::string makeTemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zelto-fuzz-XXXXXX";
    // mkdtemp writes the made name over the X's in pattern.
    require(::mkdtemp(pattern.data()) != nullptr, "a temporary directory can be made");
    // The host reports its working directory with every link resolved; so must this path.
    temporaryDirectory() = std::filesystem::canonical(pattern).string();
    // The static string was built before this registration, so it outlives the handler that reads
    // it.
    std::atexit(removeTemporaryDirectory);
    return temporaryDirectory();
}

InDirectory::InDirectory(const std::string& directory) : before_(std::filesystem::current_path()) {
    // If this throws, the destructor does not run.
    std::filesystem::current_path(directory);
}

InDirectory::~InDirectory() {
    std::filesystem::current_path(before_);
}

}  // namespace zelto::fuzzing
