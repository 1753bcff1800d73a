// The steps of a run, in the order the run takes them. A step's number is the first half of a
// failure's address, the operation's ordinal within the step the second: "0005:0002" is the
// second operation of OpenDataFiles, the opening of the signature file. The numbers are the
// addresses the program has always printed; no step has the number 8.
#pragma once

#include <cstdint>

#include "base/failure.h"

namespace zelto {

enum class RunStep : std::uint16_t {
    SeedRandomSource = 1,
    RingBell = 2,
    ShowLoadingLine = 3,
    FormMessageArgument = 4,
    OpenDataFiles = 5,
    ReadEditorCommand = 6,
    PickTagline = 7,
    RunEditor = 9,
    OpenMessageFile = 10,
    DrawMainScreen = 11,
    CopySignature = 12,
    TaglineMenu = 13,
    AppendStamp = 14,
    CloseFiles = 15,
    ClearScreen = 16,
};

// Sets the run's place: a failure raised by the next operation is stamped with it where the run
// catches it.
inline void setPlace(Place& place, RunStep step, std::uint16_t operation) {
    place = Place{static_cast<std::uint16_t>(step), operation};
}

}  // namespace zelto
