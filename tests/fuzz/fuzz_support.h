// What every fuzz target shares: a check that stops the run with a message libFuzzer keeps next
// to the input, and a private directory to work in.
#pragma once

#include <filesystem>
#include <string>

namespace zelto::fuzzing {

// Aborts, naming what went wrong, when the condition does not hold.
void require(bool condition, const char* what);

// Makes a fresh directory under the temporary directory, removed with everything in it at
// exit. Gives its absolute path.
std::string makeTemporaryDirectory();

// The working directory while one input runs; the one before is back afterwards, so that
// libFuzzer finds its corpus and writes its findings where it was told to.
class InDirectory {
  public:
    explicit InDirectory(const std::string& directory);
    ~InDirectory();
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

  private:
    std::filesystem::path before_;
};

}  // namespace zelto::fuzzing
