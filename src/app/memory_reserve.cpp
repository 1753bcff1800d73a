#include "app/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace zelto {
namespace {

// Below malloc's threshold for a mapping of its own, so that once freed it serves the small
// allocations of the report and the closing steps.
constexpr std::size_t kReserveSize = 64 * 1024;

// Process-wide, not the run's: the allocator's new-handler frees it, and it has no run to reach.
void* reserve = nullptr;

// The reserve goes at the first failure; after it, a failed allocation raises bad_alloc as it
// would without a handler.
void onAllocationFailure() {
    std::set_new_handler(nullptr);
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

void keepMemoryReserve() {
    if (reserve == nullptr) reserve = std::malloc(kReserveSize);
    std::set_new_handler(onAllocationFailure);
}

}  // namespace zelto
