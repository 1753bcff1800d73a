#include "tagline/random_source.h"

#include <bit>

#include "platform/clock.h"

namespace zelto {

void RandomSource::seed(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto lowerWord = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
    const auto upperWord = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
    state_ = (state_ & 0xFF) | ((lowerWord ^ upperWord) << 8);
}

float RandomSource::next() {
    // Unsigned arithmetic wraps modulo 2^32; only the low 24 bits are kept.
    state_ = (state_ * kMultiplier + kIncrement) & kStateMask;
    // Both the state and 2^-24 are exact in single precision, so is their product.
    return static_cast<float>(state_) * 0x1p-24f;
}

float secondsSinceMidnight(const platform::TimeOfDay& time) {
    const std::int32_t hundredths =
        ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
    // The quotient is never halfway between two floats, so narrowing it rounds correctly.
    return static_cast<float>(hundredths / 100.0);
}

float timeOfDaySeconds() {
    return secondsSinceMidnight(platform::localTimeOfDay());
}

}  // namespace zelto
