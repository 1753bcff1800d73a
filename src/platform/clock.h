#pragma once

namespace zelto::platform {

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// The local time of day from the host clock.
TimeOfDay localTimeOfDay();

}  // namespace zelto::platform
