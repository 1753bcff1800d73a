// A library preloaded into zelto (see tests/preload/) that holds the process at one point of its
// run until the test lets it go: once it has ended (after main, after the restore), or in the
// key prompt's pause.
#pragma once

#include <string>
#include <vector>

namespace zelto::testing {

class ProcessHold {
  public:
    enum class Point { AtExit, InPause };
    // The hold leaves its marker in the directory and waits for the test's there.
    ProcessHold(Point point, std::string directory);
    // What the run's environment needs for the hold.
    std::vector<std::string> environment() const;
    bool held() const;
    void release() const;

  private:
    Point point_;
    std::string directory_;
};

}  // namespace zelto::testing
