// The run's pseudo-random generator: a linear congruential generator with a 24-bit state.
#pragma once

#include <cstdint>

namespace zelto {

class RandomSource {
public:
    static constexpr std::uint32_t kInitialState = 0x050000;

    // Sets bits 8-23 of the state from the seed value; bits 0-7 stay.
    void seed(double value);
    // Advances the state by one step and gives state / 2^24.
    float next();
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_ = kInitialState;
};

// The run's one generator.
RandomSource& randomSource();

// The local time of day in seconds since midnight, hundredths included, in single precision.
float timeOfDaySeconds();

}  // namespace zelto
