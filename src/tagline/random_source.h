// The pseudo-random generator of the tagline picks: a linear congruential generator with a
// 24-bit state.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace zelto {

class RandomSource {
  public:
    static constexpr std::uint32_t kInitialState = 0x050000;
    static constexpr std::uint32_t kMultiplier = 0xFD43FD;
    static constexpr std::uint32_t kIncrement = 0xC39EC3;
    static constexpr std::uint32_t kStateMask = 0xFFFFFF;
    static constexpr int kStateBits = 24;

    // Sets bits 8-23 of the state from the seed value; bits 0-7 stay.
    void seed(double value);
    // Advances the state by one step and gives state / 2^24.
    float next();
    std::uint32_t state() const { return state_; }

  private:
    std::uint32_t state_ = kInitialState;
};

// The local time of day in seconds since midnight, hundredths included, in single precision.
float timeOfDaySeconds();

// A time of day as seconds since midnight, rounded to the nearest single-precision number.
float secondsSinceMidnight(const platform::TimeOfDay& time);

}  // namespace zelto
