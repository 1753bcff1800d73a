/*
 * Reads the host clock once and splits that instant into local time of day, so 250000 microseconds
 * become 25 hundredths.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

namespace zelto::platform {

TimeOfDay localTimeOfDay() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::time_t seconds = now.tv_sec;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(now.tv_usec / 10000)};
}

}  // namespace zelto::platform
