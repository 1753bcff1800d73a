// Finding where a line may stop: the bytes of a small set (CR, NUL and SUB for the DOS form of
// the data files) in a block of bytes, in order. The scanner looks at sixty-four bytes at a
// time and keeps which of them are stops, so that the lines among them are found with a few
// bit operations and the look at the next sixty-four bytes need not wait on the line before.
// It is inline, and made afresh for each block, so that the line read keeps it in registers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/line_ends.h"

namespace zelto {

// A set of one to four bytes. Unused places repeat the last byte given, so that the scan
// compares against four bytes whatever the set holds.
class StopBytes {
  public:
    constexpr StopBytes(std::initializer_list<char> bytes)
        : StopBytes(std::string_view(bytes.begin(), bytes.size())) {}
    constexpr explicit StopBytes(std::string_view bytes) {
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

// Where a line may stop in each form (base/line_ends.h says what each stop then means).
inline constexpr StopBytes kDosLineStops{kDosLineStopBytes};
inline constexpr StopBytes kUnixLineStops{kUnixLineStopBytes};

// The stops of the bytes in [begin, end), found in order: each search starts at or after the
// stop the one before found (and there is none after a search that found no stop). The
// windows of sixty-four bytes from begin on are looked at one after the other, so that where
// the next window lies never waits on where the last stop was.
class StopScanner {
  public:
    static constexpr std::size_t kWindow = 64;

    StopScanner(const char* begin, const char* end, const StopBytes& stops);

    // The first stop at or after `from`, or end when there is none.
    const char* find(const char* from) {
        const auto offset = static_cast<std::size_t>(from - begin_);
        while (offset >= windowEnd_) lookAtNextWindow();
        std::uint64_t bits = bits_ & (~std::uint64_t{0} << (offset + kWindow - windowEnd_));
        while (bits == 0) {
            if (windowEnd_ >= size_) return end_;
            lookAtNextWindow();
            bits = bits_;
        }
        return begin_ + (windowEnd_ - kWindow) + std::countr_zero(bits);
    }

  private:
    // Keeps which bytes of the next window (its 64, or as many as are left) are stops.
    void lookAtNextWindow();

    StopBytes stops_;
    const char* begin_;
    const char* end_;
    std::size_t size_;
    std::size_t windowEnd_ = 0;  // the offset just past the window that bits_ describes
    std::uint64_t bits_ = 0;     // bit i: the window's byte i is a stop
#if defined(__SSE2__)
    // The four bytes of the set, each in every lane of a vector.
    __m128i vectors_[4];

    // A bit set for each of the sixteen bytes at `bytes` that the set holds.
    std::uint64_t bitsOf16(const char* bytes) const {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, vectors_[0]), _mm_cmpeq_epi8(chunk, vectors_[1])),
            _mm_or_si128(_mm_cmpeq_epi8(chunk, vectors_[2]), _mm_cmpeq_epi8(chunk, vectors_[3])));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }
#endif
};

inline StopScanner::StopScanner(const char* begin, const char* end, const StopBytes& stops)
    : stops_(stops), begin_(begin), end_(end), size_(static_cast<std::size_t>(end - begin)) {
#if defined(__SSE2__)
    for (std::size_t place = 0; place < 4; ++place) vectors_[place] = _mm_set1_epi8(stops[place]);
#endif
}

inline void StopScanner::lookAtNextWindow() {
    const char* window = begin_ + windowEnd_;
    const std::size_t size = size_ - windowEnd_;
    windowEnd_ += kWindow;
    std::size_t index = 0;
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    if (size >= kWindow) {
        bits_ = bitsOf16(window) | bitsOf16(window + 16) << 16 | bitsOf16(window + 32) << 32 |
                bitsOf16(window + 48) << 48;
        return;
    }
    for (; index + 16 <= size; index += 16) bits |= bitsOf16(window + index) << index;
#endif
    for (; index < size; ++index) {
        if (stops_.holds(window[index])) bits |= std::uint64_t{1} << index;
    }
    bits_ = bits;
}

}  // namespace zelto
