// Finding where a line may stop: the first byte of a small set (CR, NUL and SUB for the DOS
// form of the data files) in a range of bytes, sixteen bytes at a time.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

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

// The first byte in [from, end) that the set holds, or end when there is none.
const char* findStop(const char* from, const char* end, const StopBytes& stops);

}  // namespace zelto
