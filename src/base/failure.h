// RunFailure: the one failure type of a run. Every operation that fails raises it; only the
// entry point catches it and hands it to the failure report.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelto {

enum class FailureNumber : int {
    IllegalFunctionCall = 5,
    OutOfMemory = 7,
    OutOfStringSpace = 14,
    DeviceTimeout = 24,
    DeviceFault = 25,
    OutOfPaper = 27,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// Where a failing operation was called from: the step of the run and the operation's ordinal
// within that step. Printed as "SSSS:OOOO" in hexadecimal.
struct Place {
    std::uint16_t step = 0;
    std::uint16_t operation = 0;
};

enum class FailureKind { Numbered, StartUp, Break };

// Whether a failure at the start waits for a key at the console before the run ends, as every
// later failure does: one whose message must be read before whatever started the run paints
// over it.
enum class StartUpPrompt { None, WaitForKey };

class RunFailure {
  public:
    static RunFailure numbered(FailureNumber number);
    static RunFailure numbered(int number);
    static RunFailure startUp(std::string_view text, StartUpPrompt prompt = StartUpPrompt::None);
    static RunFailure breakKey();

    FailureKind kind() const { return kind_; }
    int number() const { return number_; }
    // The fixed message text; empty for the break key.
    std::string_view text() const { return text_; }
    Place place() const { return place_; }
    // The same failure, raised at the place given. A failure is raised deep in any layer, which
    // knows nothing of the run's steps: the run keeps its place, and the entry that catches the
    // failure stamps it with that place.
    RunFailure at(Place place) const;
    StartUpPrompt startUpPrompt() const { return prompt_; }

  private:
    RunFailure(FailureKind kind, int number, std::string_view text);

    FailureKind kind_;
    int number_;
    std::string_view text_;
    Place place_;
    StartUpPrompt prompt_ = StartUpPrompt::None;
};

// The message text for a failure number; "Unprintable error" for a number without one.
std::string_view failureText(int number);

[[noreturn]] void fail(FailureNumber number);
[[noreturn]] void failBreak();

}  // namespace zelto
