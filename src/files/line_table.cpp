/*
 * Stores offsets without their line numbers: a slot's line follows from its index and the spacing,
 * so the two must change together.
 */
#include "files/line_table.h"

#include <algorithm>

namespace zelto {

LineTable::LineTable(std::size_t capacity, std::uint64_t spacing)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      firstSpacing_(std::max<std::uint64_t>(spacing, 1)),
      spacing_(firstSpacing_) {}

void LineTable::clear() {
    offsets_.clear();
    spacing_ = firstSpacing_;
    nextRecorded_ = 1;
}

void LineTable::record(std::uint64_t line, std::uint64_t offset) {
    if (offsets_.size() == capacity_) dropEveryOther();
    // After the halving the line may fall between the recorded ones.
    if (line == 1 + offsets_.size() * spacing_) offsets_.push_back(offset);
    nextRecorded_ = 1 + offsets_.size() * spacing_;
}

void LineTable::dropEveryOther() {
    std::size_t kept = 0;
    for (std::size_t index = 0; index < offsets_.size(); index += 2) {
        offsets_[kept++] = offsets_[index];
    }
    offsets_.resize(kept);
    spacing_ *= 2;
}

LineStart LineTable::startAtOrBefore(std::uint64_t line) const {
    if (offsets_.empty() || line <= 1) return {};
    const std::uint64_t index = std::min<std::uint64_t>((line - 1) / spacing_, offsets_.size() - 1);
    return {1 + index * spacing_, offsets_[index]};
}

}  // namespace zelto
