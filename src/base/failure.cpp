/*
 * Builds the failures a run throws and looks up their message texts. A new failure stands at place
 * 0:0 until at() gives a copy the real one. The text is held as a view, so the characters behind
 * it must outlive the failure.
 */
#include "base/failure.h"

#include <array>
#include <utility>

namespace zelto {
namespace {

struct FailureEntry {
    int number;
    std::string_view text;
};

// Holds an entry for each FailureNumber; a number added there but not here would read "Unprintable
// error".
constexpr std::array kFailureTable{
    FailureEntry{5, "Illegal function call"},
    FailureEntry{7, "Out of memory"},
    FailureEntry{14, "Out of string space"},
    FailureEntry{24, "Device timeout"},
    FailureEntry{25, "Device fault"},
    FailureEntry{27, "Out of paper"},
    FailureEntry{53, "File not found"},
    FailureEntry{54, "Bad file mode"},
    FailureEntry{55, "File already open"},
    FailureEntry{57, "Device I/O error"},
    FailureEntry{61, "Disk full"},
    FailureEntry{62, "Input past end of file"},
    FailureEntry{64, "Bad file name"},
    FailureEntry{67, "Too many files"},
    FailureEntry{68, "Device unavailable"},
    FailureEntry{70, "Permission denied"},
    FailureEntry{71, "Disk not ready"},
    FailureEntry{72, "Disk-media error"},
    FailureEntry{75, "Path/File access error"},
    FailureEntry{76, "Path not found"},
};

}  // namespace

// Takes any number: 53 gives "File not found", while 6 matches no entry and falls through to the
// last line.
std::string_view failureText(int number) {
    for (const auto& entry : kFailureTable) {
        if (entry.number == number) return entry.text;
    }
    return "Unprintable error";
}

RunFailure::RunFailure(FailureKind kind, int number, std::string_view text)
    : kind_(kind), number_(number), text_(text) {}

// Kind, number, text and prompt carry over; stamping again replaces the earlier place.
RunFailure RunFailure::at(Place place) const {
    RunFailure stamped = *this;
    stamped.place_ = place;
    return stamped;
}

RunFailure RunFailure::numbered(FailureNumber number) {
    return numbered(static_cast<int>(number));
}

RunFailure RunFailure::numbered(int number) {
    return RunFailure(FailureKind::Numbered, number, failureText(number));
}

// Number 0 is shared with the break key, so only kind() tells the two apart.
RunFailure RunFailure::startUp(std::string_view text, StartUpPrompt prompt) {
    RunFailure failure(FailureKind::StartUp, 0, text);
    failure.prompt_ = prompt;
    return failure;
}

RunFailure RunFailure::breakKey() {
    return RunFailure(FailureKind::Break, 0, {});
}

void fail(FailureNumber number) {
    throw RunFailure::numbered(number);
}

void failBreak() {
    throw RunFailure::breakKey();
}

}  // namespace zelto
