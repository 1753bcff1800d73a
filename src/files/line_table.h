// Where lines of a file start, for every k-th line, in a table of bounded size: a read can
// then go straight to a line near the one it wants instead of reading every line before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelto {

// A line (from 1) and the offset in the file where a line read of it begins.
struct LineStart {
    std::uint64_t line = 1;
    std::uint64_t offset = 0;
};

class LineTable {
  public:
    static constexpr std::size_t kDefaultCapacity = 4096;

    // Records every `spacing`-th line from line 1 on. When `capacity` starts are held and
    // another is due, every other one is dropped and the spacing doubles, so the table stays
    // within its capacity for a file of any length.
    explicit LineTable(std::size_t capacity = kDefaultCapacity, std::uint64_t spacing = 1);

    // Empties the table and goes back to the first spacing.
    void clear();

    // Told of each line in turn, line 1 first, with the offset where its read begins.
    void noteLine(std::uint64_t line, std::uint64_t offset) {
        if (line == nextRecorded_) record(line, offset);
    }

    // The recorded start nearest at or before the line (1 or more); line 1 at offset 0 when
    // nothing is recorded.
    LineStart startAtOrBefore(std::uint64_t line) const;

    std::uint64_t spacing() const { return spacing_; }
    // The memory the recorded starts take, which the capacity bounds whatever the file's length.
    std::size_t heldBytes() const { return offsets_.capacity() * sizeof(std::uint64_t); }

  private:
    void record(std::uint64_t line, std::uint64_t offset);
    void dropEveryOther();

    std::vector<std::uint64_t> offsets_;  // offsets_[i]: the start of line i * spacing_ + 1
    std::size_t capacity_;
    std::uint64_t firstSpacing_;
    std::uint64_t spacing_;
    std::uint64_t nextRecorded_ = 1;
};

}  // namespace zelto
