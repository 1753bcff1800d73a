// Finding where a line may stop: the first byte of a small set (CR, NUL and SUB for the DOS
// form of the data files) in a range of bytes, sixteen bytes at a time. It is inline so that
// the line read, which asks for every line, keeps the set's vectors in registers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/text.h"

namespace zelto {

// A set of one to four bytes. Unused places repeat the last byte given, so that the scan
// compares against four bytes whatever the set holds.
class StopBytes {
  public:
    constexpr StopBytes(std::initializer_list<char> bytes) {
        std::size_t place = 0;
        for (char byte : bytes) {
            if (place < bytes_.size()) bytes_[place++] = byte;
        }
        for (; place < bytes_.size(); ++place) bytes_[place] = bytes_[place - 1];
    }

    constexpr bool holds(char byte) const {
        return byte == bytes_[0] || byte == bytes_[1] || byte == bytes_[2] || byte == bytes_[3];
    }
    constexpr char operator[](std::size_t place) const { return bytes_[place]; }

  private:
    std::array<char, 4> bytes_{};
};

// Where a line of the DOS form may stop: a CR ends it, a NUL is dropped from it and a SUB ends
// the file. An LF is part of the line.
inline constexpr StopBytes kDosLineStops{kCR, kNUL, kSUB};

namespace scanning {

#if defined(__SSE2__)
// The four bytes of the set, each in every lane of a vector.
struct StopVectors {
    explicit StopVectors(const StopBytes& stops)
        : first(_mm_set1_epi8(stops[0])),
          second(_mm_set1_epi8(stops[1])),
          third(_mm_set1_epi8(stops[2])),
          fourth(_mm_set1_epi8(stops[3])) {}

    // A lane set for each of the sixteen bytes at `bytes` that the set holds.
    __m128i hits(const char* bytes) const {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        return _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second)),
            _mm_or_si128(_mm_cmpeq_epi8(chunk, third), _mm_cmpeq_epi8(chunk, fourth)));
    }

    __m128i first, second, third, fourth;
};

inline std::uint64_t bitsOf(__m128i hits) {
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// Sixty-four bytes a round while they last, then sixteen; gives where the stop is, or where
// fewer than sixteen bytes are left.
inline const char* findInVectors(const char* from, const char* end, const StopBytes& stops) {
    const StopVectors vectors(stops);
    while (end - from >= 64) {
        const __m128i a = vectors.hits(from);
        const __m128i b = vectors.hits(from + 16);
        const __m128i c = vectors.hits(from + 32);
        const __m128i d = vectors.hits(from + 48);
        if (bitsOf(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            const std::uint64_t bits =
                bitsOf(a) | bitsOf(b) << 16 | bitsOf(c) << 32 | bitsOf(d) << 48;
            return from + std::countr_zero(bits);
        }
        from += 64;
    }
    while (end - from >= 16) {
        if (const std::uint64_t bits = bitsOf(vectors.hits(from))) {
            return from + std::countr_zero(bits);
        }
        from += 16;
    }
    return from;
}
#endif

}  // namespace scanning

// The first byte in [from, end) that the set holds, or end when there is none.
inline const char* findStop(const char* from, const char* end, const StopBytes& stops) {
#if defined(__SSE2__)
    from = scanning::findInVectors(from, end, stops);
#endif
    while (from < end && !stops.holds(*from)) ++from;
    return from;
}

}  // namespace zelto
