#include "files/line_scanner.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelto {
namespace {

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

unsigned bitsOf(__m128i hits) {
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// Sixty-four bytes a round while they last, then sixteen; the rest goes to the byte loop.
const char* findStopInVectors(const char* from, const char* end, const StopBytes& stops) {
    const StopVectors vectors(stops);
    while (end - from >= 64) {
        const __m128i a = vectors.hits(from);
        const __m128i b = vectors.hits(from + 16);
        const __m128i c = vectors.hits(from + 32);
        const __m128i d = vectors.hits(from + 48);
        if (bitsOf(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            const std::uint64_t bits = std::uint64_t{bitsOf(a)} | std::uint64_t{bitsOf(b)} << 16 |
                                       std::uint64_t{bitsOf(c)} << 32 |
                                       std::uint64_t{bitsOf(d)} << 48;
            return from + std::countr_zero(bits);
        }
        from += 64;
    }
    while (end - from >= 16) {
        if (const unsigned bits = bitsOf(vectors.hits(from))) return from + std::countr_zero(bits);
        from += 16;
    }
    return from;
}
#endif

}  // namespace

const char* findStop(const char* from, const char* end, const StopBytes& stops) {
#if defined(__SSE2__)
    from = findStopInVectors(from, end, stops);
#endif
    while (from < end && !stops.holds(*from)) ++from;
    return from;
}

}  // namespace zelto
